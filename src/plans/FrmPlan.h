#pragma once

#include <QSqlRecord>

#include "plans/GrabaPlanoMesas.h"
#include "plans/SuperficiePlano.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QComboBox>
#include <QFrame>
#include <QPointF>

#include <map>

namespace kuz::maintenance {
class VentanaMantenimiento;
}

namespace kuz::plans {

// The floor-plan designer: a department's plans drawn on a surface, where tables and
// decorations are dropped from the palettes, dragged, numbered and deleted, and the plan saved.
// Positions are twips of the surface.
class FrmPlan : public platform::Form
{
    Q_OBJECT
public:
    FrmPlan();

    // Opens the designer modally over `frm` (the main window), and forgets it when it closes.
    static void muestraModal(QWidget *frm);

    SuperficiePlano *Picture1;
    platform::Label *PlanoActual;
    QFrame *Herramientas; // the tool column
    platform::ToggleButton *DMesas;
    platform::ToggleButton *DArbol;
    platform::ToggleButton *DLineas;
    platform::ToggleButton *AMesaC;
    platform::TouchButton *Command10; // "Configurar Planos"
    platform::TouchButton *Command4; // "Salir"
    platform::TextField *TMesa;
    platform::TextField *cCodDpto;
    platform::Label *DesDpto;
    QFrame *fTipoMesas;
    QFrame *fTipoMesas2;
    QFrame *fTiposVarios;
    platform::ControlArray<platform::ToggleButton> TipoMesa; // 1 to 7
    platform::ControlArray<platform::ToggleButton> TipoVarios; // 1 to 5
    platform::TouchButton *Command9; // "más..."
    platform::TouchButton *bVolver;
    platform::TouchButton *Command11;
    platform::TouchButton *Command3;
    QFrame *ListaSalones; // "Cambio de Sala"
    QComboBox *cmbAuto;
    platform::TouchButton *bAceptar;
    QFrame *Botones; // the button row
    platform::TouchButton *NewPlan;
    platform::TouchButton *Command2; // "Elegir Plano"
    platform::TouchButton *Command1; // "Restaurar"
    platform::TouchButton *Command6; // "Configuración"
    platform::TouchButton *GrabaINI; // "Grabar "
    platform::TouchButton *Command5; // "Borrar Plano"

    bool lCerrarAlActivar = false;
    // The background the next save stores: the drawn plan's, until "Elegir Plano" chooses one.
    const QString &fondoPlano() const { return m_fondoPlano; }

    void Command1_Click();
    void cmbAuto_Click();
    void bAceptar_Click();
    void Command2_Click();
    void Command5_Click();
    void GrabaINI_Click();
    void Command10_Click();
    void Command4_Click();
    void NewPlan_Click();
    void DMesas_Click(bool pulsado);
    void DArbol_Click(bool pulsado);
    void bVolver_Click();
    void Command9_Click();
    void Command11_Click();
    void Command3_Click();
    void TipoMesa_Click(int indice, bool pulsado);

    // The surface's events, in twips of the surface.
    void Picture1_MouseMove(const QPointF &p);
    void Picture1_MouseUp(const QPointF &p);
    void Image1_MouseDown(int indice);
    void Image1_MouseUp(int indice);
    void Image1_Click(int indice);

    void CargaPlanoMesas(int departamento, const QString &plano);
    // The surface as the save takes it.
    std::vector<ElementoGrabado> elementos() const;

protected:
    void onLoad() override;
    void onActivate() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ponTitulo();
    // Reads the department's plans into the list; false when it has none or they cannot be read
    // (told in each case).
    bool leePlanes(int departamento);
    int departamento() const;
    QString prefijo();
    void dejaSinPlano();
    void colocaMesa(const QPointF &p);
    void colocaDecoracion(const QPointF &p);
    bool numeroValido(const QString &numero);
    void renumera(int indice);
    // The stored row (Mesa) of each element of the surface: the rows read at load keep theirs,
    // a new element takes one after every row stored when it is first saved.
    int mesaDe(int indice) const;
    void numeraNuevas();
    // The plan's rows as the surface loaded them, guarded as a set against another terminal's
    // save: a table it added, moved or removed that this surface left alone stays as it left it.
    void vigilaPlano();

    TamanoAlCargar m_tamano;
    QString m_fondoPlano;
    QString m_nombreCD1; // what the file dialog keeps while the designer is open
    std::map<int, int> m_mesaDe;
    std::map<int, QString> m_numeroCargado; // by stored row, the number shown at load
    int m_dptoCargado = 0;
    QString m_planoCargado;
    maintenance::VentanaMantenimiento *m_guarda = nullptr;
    // A table's number, stored at once: its row as this surface knows it, guarded alike.
    maintenance::VentanaMantenimiento *m_guardaNumero = nullptr;
    QSqlRecord m_filaNumero;
    QString m_numeroNuevo;
};

} // namespace kuz::plans
