#pragma once
// Print commands that live in other windows: the decoder window's "&Print..." (the system's print
// dialog first) and its toolbar Print (straight to the default printer), each printing the
// window's packet page as it shows it.
namespace corvane::gui {

class DecoderWindow;

// Connects and enables the window's two print actions.
void connectDecoderPrint(DecoderWindow& window);

}  // namespace corvane::gui
