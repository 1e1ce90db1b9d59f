#pragma once
// The adapter dialog ("Adapters"): the capture adapters by description, the four properties of
// the highlighted one, Select and Cancel. Select stores the choice in the context; it takes effect
// at the next Start.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "platform/adapters.h"

class QLabel;
class QListWidget;

namespace corvane::gui {

class TextPartLabel;

struct GuiContext;

struct AdapterSource {
    std::function<std::vector<AdapterInfo>(std::string& error)> list = listAdapters;
    std::function<AdapterProperties(std::string_view name)> properties = adapterProperties;
};

class AdapterDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxAdapters = 20;

    // Result 0: Cancel, or the adapters could not be listed (a message says so); 1: Select or the
    // close box. On Select with an entry chosen, "Adapter" and "Adapter Desc" change.
    static int choose(QWidget* owner, GuiContext& context, const AdapterSource& source = {});

    AdapterDialog(QWidget* owner, GuiContext& context, std::vector<AdapterInfo> adapters, const AdapterSource& source);
    QListWidget* list() const { return list_; }
    QString propertyText(int property) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showProperties(int row);
    void select();

    GuiContext& ctx_;
    std::vector<AdapterInfo> adapters_;
    AdapterSource source_;
    QListWidget* list_;
    TextPartLabel* properties_[4];
};

}  // namespace corvane::gui
