#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace gui {

// A combo box as assistive technology sees it: named by its accessible name, with the chosen row as its
// value and its list as its child. Qt's own interface names a combo box after its chosen row on Linux, so a
// screen reader would read "Gebäude" where the user needs to hear what is being chosen.
class ComboBoxAccessible : public QAccessibleWidget
{
public:
    explicit ComboBoxAccessible(QComboBox* box);

    // Registers the factory once; combo boxes call it before they are first asked for.
    static void install();

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QComboBox* comboBox() const;
};

} // namespace gui
