#pragma once
// The window shown when a buffer-and-dump capture has ended: "Packet Capture Complete." with
// Save to Disk, View and Cancel.
#include <QDialog>

#include "frontend.h"

namespace corvane::gui {

class EndOfCaptureDialog : public QDialog {
    Q_OBJECT
public:
    explicit EndOfCaptureDialog(QWidget* owner);
    // The button pressed; Cancel for the close box.
    EndOfCaptureChoice choice() const { return choice_; }

private:
    EndOfCaptureChoice choice_ = EndOfCaptureChoice::Cancel;
};

// Shows the dialog and, for Save to Disk, the text-dump file chooser (GUI thread).
EndOfCaptureDecision askEndOfCaptureChoice(QWidget* owner);

}  // namespace corvane::gui
