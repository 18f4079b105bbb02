#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QCheckBox>

#include <array>

namespace kuz::maintenance {

// The printers of a department as the department window holds them while it is edited: the
// captions of its printer labels cImp1 to cImp11 (impresoras[0] is cImp1), its laser box
// cImp2DptoLaser, the kitchen copies nCopiasCocina1 to 5, the buzzers PitidoCocina1 to 6 (1 or
// 0) and cResaltaImpCocina.
struct ImpresorasDepartamento
{
    std::array<QString, 11> impresoras;
    bool laser = false;
    std::array<int, 5> copias {};
    std::array<int, 6> pitidos {};
    bool resalta = false;
};

// "Impresoras del Departamento": every printer of the department, its kitchen copies and
// buzzers edited at once. It works on the values it is given only; nothing reaches the database
// until the department is saved.
class frmImp : public platform::Form
{
    Q_OBJECT
public:
    frmImp();

    // One printer slot: the label that shows its printer and the button that picks it.
    struct Hueco
    {
        platform::Label *titulo;
        platform::Label *txtImp;
        platform::TouchButton *bImp;
        int campo; // index in ImpresorasDepartamento::impresoras
    };
    // In screen order: tickets, kitchens 1 to 6, the three whole-order printers, the second one.
    std::array<Hueco, 11> huecos;
    std::array<platform::Label *, 5> nCopiasImp {};
    std::array<platform::Label *, 5> lCopias {};
    std::array<QCheckBox *, 6> CheckPitido {};
    QCheckBox *cImp2Laser;
    QCheckBox *cResaltaPlatos;
    QCheckBox *cImpPredeterminada;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    void carga(const ImpresorasDepartamento &valores);
    // What the dialog shows, over `antes` (a copies box that holds no whole number keeps its
    // value there).
    ImpresorasDepartamento valores(const ImpresorasDepartamento &antes) const;

    // Closes the dialog with its values, unless a kitchen's copies lie outside 1 to 99.
    void bAceptar_Click();
    void eligeImpresora(int hueco);
    void tecleaCopias(int cocina);
};

// Shows "Impresoras del Departamento" modally over `padre` on `valores`; on Accept `valores`
// takes what the user set and the answer is true; Cancel changes nothing.
bool EditaImpresorasDpto(QWidget *padre, ImpresorasDepartamento &valores);

} // namespace kuz::maintenance
