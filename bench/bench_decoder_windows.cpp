// The decoder family's windows as a person uses them, offscreen: a digit typed into the packet
// generator's editor on a 1514-byte frame (the frame parsed back, its page built, set into the
// page pane and painted), and Next/Previous in a decoder window along a list of mixed traffic
// (the row copied, page and dump built, set and painted). Both should stay under 5 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "app_state.h"
#include "gui/decoder_window.h"
#include "gui/gui_context.h"
#include "gui/gui_frontend.h"
#include "gui/main_window.h"
#include "gui/packet_generator_window.h"
#include "gui/program_start.h"
#include "gui/widgets/hex_editor_widget.h"
#include "gui/widgets/page_browser.h"
#include "platform/capture_engine.h"
#include "settings/settings_store.h"
#include "traffic/mixed_traffic.h"

#include "gui_bench_main.h"

namespace {

using namespace corvane;
using namespace corvane::gui;

// The program's state with its main window, as the desktop program starts it.
struct Program {
    QTemporaryDir home;
    AppState state;
    SettingsStore settings;
    GuiFrontEnd frontEnd{state};
    CaptureEngine engine{state};
    GuiContext ctx{state, settings, home.filePath("Corvane.ini").toStdString(), engine, frontEnd};
    std::unique_ptr<MainWindow> window;

    Program() {
        qputenv("CORVANE_HOME", home.path().toUtf8());
        writeText(settings, kKeyAdapter, "lo");
        window = startMainWindow(ctx, home.path().toStdString(), std::nullopt);
    }
};

std::vector<std::uint8_t> fullTcpFrame() {
    std::vector<std::uint8_t> f = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0xAA, 0xBB, 0xCC, 0x0D, 0xEE, 0xF1, 0x08, 0x00,
                                   0x45, 0x10, 0x05, 0xDC, 0x12, 0x35, 0x40, 0x00, 0x40, 0x06, 0x00, 0x00, 192,  168,
                                   0,    1,    10,   0,    0,    254,  0x1B, 0x58, 0x00, 0x50, 0,    0,    0,    1,
                                   0,    0,    0,    2,    0x50, 0x18, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00};
    while (f.size() < 1514) f.push_back(static_cast<std::uint8_t>(f.size()));
    return f;
}

void BM_GeneratorTypedDigit1514(benchmark::State& st) {
    Program program;
    PacketGeneratorWindow generator(program.ctx);
    generator.resize(700, 600);
    generator.show();
    HexEditorWidget* editor = generator.editor();
    editor->setFrame(fullTcpFrame());
    generator.redecode();
    QCoreApplication::processEvents();
    const char digits[] = "0123456789abcdef";
    int i = 0;
    int decodes = 0;
    QObject::connect(editor, &HexEditorWidget::frameEdited, [&] { ++decodes; });
    auto press = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &event);
    };
    for (int line = 0; line < 10; ++line) press(Qt::Key_Down);  // into the TCP payload
    for (auto _ : st) {
        // Two lines of payload, over and over: the headers stay whole, so the whole page is built.
        if (i > 0 && i % 64 == 0) {
            press(Qt::Key_Up);
            press(Qt::Key_Up);
            press(Qt::Key_Home);
        }
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(QLatin1Char(digits[i++ % 16])));
        QCoreApplication::sendEvent(editor, &key);
        generator.pagePane()->viewport()->repaint();
        editor->viewport()->repaint();
    }
    if (generator.frame().size() != 1514) st.SkipWithError("the frame changed size");
    if (decodes != i) st.SkipWithError("a digit was not taken");
    st.counters["page_chars"] = static_cast<double>(generator.pageHtml().size());
}
BENCHMARK(BM_GeneratorTypedDigit1514)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Steps back and forth along a list of mixed traffic (range 0), or of full-size TCP frames whose
// dump is 95 lines long (range 1).
void BM_DecoderNextPrevious(benchmark::State& st) {
    Program program;
    MixedTraffic traffic(7);
    std::vector<std::uint8_t> frame;
    for (int i = 0; i < 2000; ++i) {
        if (st.range(0) == 0) traffic.next(frame);
        else frame = fullTcpFrame();
        frame[frame.size() - 1] = static_cast<std::uint8_t>(i);
        program.state.packets.append(traffic.time, frame, {"t", "s", "d", "n", "ty", "i", "m"});
    }
    program.window->pumpPublishedRows();
    program.window->selectPacketRow(1000);
    DecoderWindow* decoder = DecoderWindow::openOnSelection(program.ctx);
    decoder->resize(640, 560);
    QCoreApplication::processEvents();
    std::size_t bytes = 0;
    int i = 0;
    for (auto _ : st) {
        if (i++ % 2 == 0) decoder->next();
        else decoder->previous();
        decoder->pageView()->viewport()->repaint();
        decoder->hexView()->viewport()->repaint();
        bytes += decoder->packet().bytes.size();
    }
    st.counters["bytes_per_step"] = static_cast<double>(bytes) / static_cast<double>(std::max(i, 1));
    decoder->close();
}
BENCHMARK(BM_DecoderNextPrevious)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return corvane::bench::runBenchmarksWithApplication(argc, argv); }
