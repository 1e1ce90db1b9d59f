#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <filesystem>
#include <thread>

#include "app/progress_texts.h"
#include "capture/arrival.h"
#include "gui/about_dialog.h"
#include "gui/adapter_dialog.h"
#include "gui/end_of_capture_dialog.h"
#include "gui/list_clearing_dialog.h"
#include "gui/models/packet_list_model.h"
#include "gui/progress_window.h"
#include "gui/resources.h"
#include "gui_fixture.h"

namespace corvane::gui::test {
namespace {

using DialogsTest = GuiTest;

AdapterSource threeAdapters(std::vector<std::string>* asked = nullptr) {
    AdapterSource source;
    source.list = [](std::string&) {
        return std::vector<AdapterInfo>{{"eth0", "First card"}, {"eth1", "Second card"}, {"lo", "Loopback"}};
    };
    source.properties = [asked](std::string_view name) {
        if (asked) asked->emplace_back(name);
        AdapterProperties p;
        if (name == "lo") {
            p.medium = "802.3";
            p.address = "00-00-00-00-00-00";
            p.maxFrameSize = "65550 bytes";
        }
        return p;
    };
    return source;
}

TEST_F(DialogsTest, AdapterDialogSelectsTheCurrentAdapterAndShowsItsProperties) {
    ctx.adapter = "lo";
    std::vector<std::string> asked;
    AdapterDialog dialog(nullptr, ctx, {{"eth0", "First card"}, {"eth1", "Second card"}, {"lo", "Loopback"}},
                         threeAdapters(&asked));
    EXPECT_EQ(dialog.list()->currentRow(), 2);
    EXPECT_EQ(asked, std::vector<std::string>{"lo"});
    const char* expected[4] = {"802.3", "00-00-00-00-00-00", "65550 bytes", "Unknown"};
    for (int p = 0; p < 4; ++p) EXPECT_EQ(dialog.propertyText(p).toStdString(), expected[p]);
    dialog.list()->setCurrentRow(0);
    EXPECT_EQ(dialog.propertyText(0), QStringLiteral("Unknown"));
}

TEST_F(DialogsTest, AdapterDialogResults) {
    const struct {
        const char* button;  // nullptr: the close box
        int result;
        const char* adapter;
    } kCases[] = {{"Select", 1, "eth1"}, {"Cancel", 0, "eth0"}, {nullptr, 1, "eth0"}};
    for (const auto& c : kCases) {
        ctx.adapter = "eth0";
        ctx.adapterDesc = "First card";
        onModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<AdapterDialog*>(modal);
            if (!dialog) return false;
            dialog->list()->setCurrentRow(1);
            if (!c.button) {
                dialog->close();
                return true;
            }
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->text() == QLatin1String(c.button)) b->click();
            return true;
        });
        EXPECT_EQ(AdapterDialog::choose(nullptr, ctx, threeAdapters()), c.result) << (c.button ? c.button : "close");
        EXPECT_EQ(ctx.adapter, c.adapter);
    }
    EXPECT_EQ(ctx.adapterDesc, "First card");
}

TEST_F(DialogsTest, AdapterListThatCannotBeHadEndsWithZeroAndSaysSo) {
    AdapterSource failing;
    failing.list = [](std::string& error) {
        error = "no permission";
        return std::vector<AdapterInfo>{};
    };
    QString text;
    onModal([&](QWidget* modal) {
        for (QLabel* l : modal->findChildren<QLabel*>())
            if (!l->text().isEmpty() && text.isEmpty()) text = l->text();
        modal->close();
        return true;
    });
    EXPECT_EQ(AdapterDialog::choose(nullptr, ctx, failing), 0);
    EXPECT_EQ(text, QStringLiteral("Unable to retrieve adapter information from registry!"));
}

TEST_F(DialogsTest, EndOfCaptureDialogGivesEachChoice) {
    const struct {
        const char* button;
        EndOfCaptureChoice choice;
    } kCases[] = {{"Save to Disk", EndOfCaptureChoice::SaveToDisk},
                  {"View", EndOfCaptureChoice::View},
                  {"Cancel", EndOfCaptureChoice::Cancel}};
    for (const auto& c : kCases) {
        EndOfCaptureDialog dialog(nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Packet Capture"));
        clickInModal(QString::fromLatin1(c.button));
        EXPECT_EQ(dialog.exec(), static_cast<int>(c.choice));
        EXPECT_EQ(dialog.choice(), c.choice);
    }
}

// The end-of-capture handling of a buffer-and-dump capture, from the capture thread, with each
// answer the user can give.
TEST_F(DialogsTest, EndOfCaptureChoicesFromTheCaptureThread) {
    window();
    const std::string dumpPath = home.file("chain.txt");
    const struct {
        EndOfCaptureChoice choice;
        std::size_t rows;
        bool dumped;
    } kCases[] = {{EndOfCaptureChoice::View, 2, false},
                  {EndOfCaptureChoice::SaveToDisk, 0, true},
                  {EndOfCaptureChoice::Cancel, 0, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        state.packets.clear();
        owned->packetModel()->detachRows();
        owned->packetModel()->attachRows();
        std::remove(dumpPath.c_str());
        std::vector<std::uint8_t> frame(60, 0);
        frame[12] = 0x08;
        state.capture.bufferAndDump = 1;
        state.capture.stopFlag = 0;
        frameArrived(state, 0, frame);
        frameArrived(state, 0, frame);
        state.capture.stopFlag = 1;
        frontEnd.askEndOfCapture = [&] { return EndOfCaptureDecision{c.choice, c.choice == EndOfCaptureChoice::SaveToDisk ? dumpPath : ""}; };
        std::thread dump;
        std::atomic<bool> done{false};
        std::thread capture([&] {
            dump = handleEndOfCapture(state);
            done = true;
        });
        ASSERT_TRUE(waitFor([&] { return done.load(); }));
        capture.join();
        if (dump.joinable()) dump.join();
        frontEnd.tick();
        EXPECT_EQ(owned->packetModel()->rowCount(), static_cast<int>(c.rows));
        EXPECT_EQ(std::filesystem::exists(dumpPath), c.dumped);
        EXPECT_TRUE(state.capture.chain.empty());
    }
}

// Notes when a window is first shown, in milliseconds on the given clock.
class ShowWatch : public QObject {
public:
    ShowWatch(QWidget& window, const QElapsedTimer& clock) : clock_(clock) { window.installEventFilter(this); }
    qint64 at = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && at < 0) at = clock_.elapsed();
        return false;
    }

private:
    const QElapsedTimer& clock_;
};

TEST_F(DialogsTest, ProgressWindowStaysHiddenForItsFirstSecondAndCancelStopsTheJob) {
    initResources();
    auto job = std::make_shared<ProgressJob>();
    QElapsedTimer sinceOpen;
    sinceOpen.start();
    auto sink = ProgressWindow::open(nullptr, job);
    ProgressWindow* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ProgressWindow*>(top)) w = p;
    ASSERT_NE(w, nullptr);
    QPointer<ProgressWindow> alive(w);
    ShowWatch shown(*w, sinceOpen);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Packet Capture"));
    EXPECT_EQ(w->figureText(), QStringLiteral("Starting..."));
    std::thread worker([sink] {
        sink->start(1000);
        sink->progress(250);
    });
    worker.join();
    // The worker's calls reach the window as it serves its events.
    EXPECT_TRUE(waitFor([&] { return w->bar()->value() == 25; })) << w->bar()->value();
    EXPECT_EQ(w->figureText(), QStringLiteral("250 bytes saved"));
    ASSERT_TRUE(waitFor([&] { return w->isVisible(); }, 10000));
    // Shown no sooner than a second after it was opened (its timer is coarse and may fire up to 5 %
    // early; 900 ms leaves room for the rounding of both clocks), however late this thread looked.
    EXPECT_GE(shown.at, 900);
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("Cancel")) b->click();
    EXPECT_EQ(job->continueFlag.load(), 0);
    EXPECT_TRUE(w->isVisible());  // until the worker's end
    sink->end();
    ASSERT_TRUE(waitFor([&] { return alive.isNull(); }, 2000));
}

TEST_F(DialogsTest, ProgressWindowOfAQuickJobNeverShows) {
    auto sink = ProgressWindow::open(nullptr, std::make_shared<ProgressJob>());
    QPointer<ProgressWindow> w;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ProgressWindow*>(top)) w = p;
    ASSERT_FALSE(w.isNull());
    bool shown = false;
    QObject::connect(w, &QWidget::windowTitleChanged, [&] { shown = true; });
    sink->start(10);
    sink->end();
    ASSERT_TRUE(waitFor([&] { return w.isNull(); }, 2000));
    EXPECT_FALSE(shown);
}

TEST_F(DialogsTest, ClearingDialogShowsItsTextsEmptiesTheListAndCloses) {
    MainWindow& w = window();
    const std::uint8_t frame[60] = {};
    for (int i = 0; i < 1000; ++i) state.packets.append({}, frame, {"t", "s", "d", "60", "x", "i", ""});
    frontEnd.tick();
    ASSERT_EQ(w.packetModel()->rowCount(), 1000);
    frontEnd.status(2, "1000 packets / 60000 bytes decoded");
    {
        ListClearingDialog fresh(w);  // not shown: its job does not start
        EXPECT_EQ(fresh.headingText(), QStringLiteral("Flushing allocated memory. Please wait..."));
        EXPECT_EQ(fresh.figureText(), QStringLiteral("0 packets deleted"));
        EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Packet Capture"));
    }
    // The last texts before the window closes itself.
    QString heading, figure;
    int percent = 0;
    onModal([&](QWidget* modal) {
        auto* d = qobject_cast<ListClearingDialog*>(modal);
        if (!d) return false;
        heading = d->headingText();
        figure = d->figureText();
        percent = d->percent();
        return figure == QStringLiteral("1000 of 1000 items removed");
    });
    QElapsedTimer timer;
    timer.start();
    findAction(w, "clear")->trigger();
    EXPECT_GE(timer.elapsed(), ListClearingDialog::kCloseDelayMilliseconds - 50);
    EXPECT_EQ(heading, QStringLiteral("Clearing list. Please wait..."));
    EXPECT_EQ(figure, QStringLiteral("1000 of 1000 items removed"));
    EXPECT_EQ(percent, 100);
    EXPECT_EQ(state.packets.size(), 0u);
    EXPECT_EQ(w.packetModel()->rowCount(), 0);
    frontEnd.tick();
    EXPECT_EQ(w.statusText(2), QString());
    EXPECT_EQ(state.capture.rowsAdded, 0u);
}

TEST_F(DialogsTest, AboutShowsTheProductVersionAndDate) {
    initResources();
    AboutDialog about(nullptr);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Corvane"));
    const QString text = about.page()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Corvane")));
    EXPECT_TRUE(text.contains(QStringLiteral("Version 2.0")));
    EXPECT_TRUE(text.contains(QStringLiteral("Released: Jan 07, 2003")));
    EXPECT_FALSE(about.page()->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral(":/logo.png"))).isNull());
}

}  // namespace
}  // namespace corvane::gui::test
