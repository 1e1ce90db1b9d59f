#pragma once
// The print targets of the core's print jobs on a Qt paged paint device: a QPrinter in the
// desktop program, a QPdfWriter for PDF files. Both front ends print through these, so a PDF
// shows what paper shows. The program's texts are single-byte characters, read as Latin-1.
#include <QPainter>
#include <QPagedPaintDevice>
#include <QTextDocument>
#include <functional>

#include "print/print_target.h"

namespace corvane::qtprint {

// What differs between devices: how a document gets its name and how a print run is abandoned.
struct DeviceHooks {
    std::function<void(const QString& name)> nameDocument;
    std::function<void()> abort;  // before the painter ends; may do nothing
};

// The document and page calls on the device.
class PainterDocument {
public:
    PainterDocument(QPagedPaintDevice& device, DeviceHooks hooks) : device_(device), hooks_(std::move(hooks)) {}
    int width() const { return device_.width(); }
    int height() const { return device_.height(); }
    bool startDocument(std::string_view name);
    bool startPage();
    void endDocument();
    void abortDocument();
    QPainter& painter() { return painter_; }
    QPagedPaintDevice& device() { return device_; }

private:
    QPagedPaintDevice& device_;
    DeviceHooks hooks_;
    QPainter painter_;
    bool firstPage_ = true;
};

// The document and page calls of either print target, on the device.
template <class Target>
class PainterTarget : public Target {
public:
    PainterTarget(QPagedPaintDevice& device, DeviceHooks hooks) : doc_(device, std::move(hooks)) {}
    int width() const override { return doc_.width(); }
    int height() const override { return doc_.height(); }
    bool startDocument(std::string_view name) override { return doc_.startDocument(name); }
    bool startPage() override { return doc_.startPage(); }
    bool endPage() override { return true; }
    void endDocument() override { doc_.endDocument(); }
    void abortDocument() override { doc_.abortDocument(); }

protected:
    PainterDocument doc_;
};

class PainterTextTarget final : public PainterTarget<TextPrintTarget> {
public:
    PainterTextTarget(QPagedPaintDevice& device, DeviceHooks hooks = {}) : PainterTarget(device, std::move(hooks)) {}
    void setFont(const PrintFont& font) override;
    void drawLine(int x0, int y0, int x1, int y1) override;
    void drawText(int x, int top, std::string_view text, int right) override;
    int textWidth(std::string_view text) override;

private:
    int ascent_ = 0;
};

class DocumentHtmlTarget final : public PainterTarget<HtmlPrintTarget> {
public:
    DocumentHtmlTarget(QPagedPaintDevice& device, DeviceHooks hooks = {}) : PainterTarget(device, std::move(hooks)) {}
    bool setHtml(std::string_view html) override;
    int layOut(const PrintPageRect& rect) override;
    bool printPage(int index, const PrintPageRect& rect) override;

private:
    QTextDocument text_;
};

// A cell text is condensed down to this fraction of its width before it is cut.
inline constexpr double kMostCondensed = 0.6;

// The Qt font for a wanted family and weight, sized so that its line (ascent plus descent) is
// wanted.height pixels on the device.
QFont printFont(const PrintFont& wanted, QPaintDevice& device);

// A text document for one of the program's pages: "RES:logo.png" resolves to the logo.
void preparePageDocument(QTextDocument& document, const QString& html);

}  // namespace corvane::qtprint
