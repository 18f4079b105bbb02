#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QListWidget>

namespace kuz::app {

// The main window. Closing it ends the program.
class MenuPrin : public platform::Form
{
    Q_OBJECT
public:
    MenuPrin();

    platform::ListBox *List1; // hidden scratch list of the single-instance step
    platform::Label *cPass;   // receives a password typed on the keypad
    QListWidget *SideBar;     // the menu groups
    QFrame *fPresencia;       // attendance panel, shown when lControlPresencia is set

    // Whether the last activation skipped the best-seller refresh (a notice box or the
    // parameters dialog was open).
    bool skippedRefresh() const { return m_skippedRefresh; }

protected:
    void onLoad() override;
    void onActivate() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void abreGrupo(QListWidgetItem *item);

    bool m_skippedRefresh = false;
};

} // namespace kuz::app
