#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QStringList>

namespace kuz::test {

// A stand-in for a caller window that later work builds: its name and the named labels the
// dialogs read and write.
class VentanaPrueba : public platform::Form
{
public:
    VentanaPrueba(const QString &nombre, const QStringList &etiquetas)
        : Form(nombre)
    {
        for (const QString &e : etiquetas) {
            auto *l = new platform::Label(e, this);
            l->setCaption(QStringLiteral("(%1)").arg(e));
        }
    }
    platform::Label *label(const QString &nombre) const
    {
        return findChild<platform::Label *>(nombre);
    }
};

// The charging dialog with its page-printer toggle, as a default instance.
class frmCob2 : public platform::Form
{
public:
    frmCob2()
        : Form(QStringLiteral("frmCob2"))
    {
        bImpre2 = new platform::ToggleButton(QStringLiteral("bImpre2"), QString(), this);
    }
    platform::ToggleButton *bImpre2;
};

// The closing window with its hidden printer box.
class frmX : public platform::Form
{
public:
    frmX()
        : Form(QStringLiteral("frmX"))
    {
        ImpSelec = new platform::TextField(QStringLiteral("ImpSelec"), this);
        ImpSelec->hide();
    }
    platform::TextField *ImpSelec;
};

} // namespace kuz::test
