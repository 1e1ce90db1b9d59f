#pragma once
// The "Print Preview" window: the list of one tab as an HTML table, as it stood when the window
// opened, with Print (the HTML print on the default printer), Export as PDF... and Close.
// Modeless; any number may be open.
#include <QWidget>
#include <string>

class QPushButton;
class QTextBrowser;

namespace corvane {
struct SettingsStore;
}

namespace corvane::gui {

class PrintPreviewWindow : public QWidget {
    Q_OBJECT
public:
    // The window's untranslated caption, also the name its position is stored under.
    static inline const QString kCaption = QStringLiteral("Print Preview");

    PrintPreviewWindow(QWidget* owner, SettingsStore& settings, std::string pageHtml);
    ~PrintPreviewWindow() override;

    const std::string& pageHtml() const { return html_; }
    QTextBrowser* view() const { return view_; }

    // Writes the page to a PDF file on a print thread, as the HTML print lays it out; a file that
    // cannot be written is reported in a message box.
    void exportPdf(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void chooseAndExport();

    SettingsStore& settings_;
    std::string html_;
    QTextBrowser* view_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace corvane::gui
