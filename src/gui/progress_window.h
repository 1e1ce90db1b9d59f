#pragma once
// The progress window of one long job ("Packet Capture"): a heading, a busy sign, a bar from 0 to
// 100, a figure text and Cancel. It stays hidden for its first second, so a job that ends sooner
// never shows it. The worker reports through the sink from any thread; Cancel clears the job's
// continue flag and the window stays until the worker's end.
#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "frontend.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace corvane::gui {

struct ProgressTexts {
    QString caption = QCoreApplication::translate("corvane::gui::ProgressWindow", "Packet Capture");
    QString heading = QCoreApplication::translate("corvane::gui::ProgressWindow", "Saving captured packets to file. Please wait...");
    QString starting = QCoreApplication::translate("corvane::gui::ProgressWindow", "Starting...");
    // The figure text for the work done so far (default "%d bytes saved").
    std::function<QString(qint64 done, qint64 total)> figure;
};

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    // Opens a window for the job (GUI thread only) and returns the sink the worker reports to, which
    // also becomes the job's sink when there is a job; the sink stays valid after the window has
    // gone, as long as the caller keeps it. text, when given, replaces the heading.
    static std::shared_ptr<ProgressSink> open(QWidget* owner, std::shared_ptr<ProgressJob> job,
                                              const QString& text = {});
    static std::shared_ptr<ProgressSink> open(QWidget* owner, std::shared_ptr<ProgressJob> job,
                                              ProgressTexts texts);

    void setTexts(ProgressTexts texts);
    // Reports as the worker's messages do (GUI thread).
    void jobStarted(qint64 total);
    void jobProgress(qint64 done);
    void jobEnded();

    QProgressBar* bar() const { return bar_; }
    QString figureText() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    ProgressWindow(QWidget* owner, std::shared_ptr<ProgressJob> job, ProgressTexts texts);

    std::shared_ptr<ProgressJob> job_;
    ProgressTexts texts_;
    qint64 total_ = 0;
    QLabel* heading_;
    QProgressBar* busy_;
    QProgressBar* bar_;
    QLabel* figure_;
    QPushButton* cancel_;
    QTimer* showTimer_;
};

}  // namespace corvane::gui
