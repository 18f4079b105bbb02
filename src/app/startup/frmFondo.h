#pragma once

#include "platform/forms/Form.h"

#include <QLabel>

namespace kuz::app {

// A picture behind the main window's own controls: a borderless child of MenuPrin holding
// one stretched picture. When loaded it covers the main window's inner area. Nothing in the
// program opens it.
class frmFondo : public platform::Form
{
    Q_OBJECT
public:
    frmFondo();

    QLabel *Image1;

protected:
    void onLoad() override;
};

} // namespace kuz::app
