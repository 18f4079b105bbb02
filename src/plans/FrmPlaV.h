#pragma once

#include "plans/LecturaPlano.h"
#include "plans/SuperficiePlano.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QComboBox>
#include <QFrame>
#include <QSet>

#include <optional>
#include <vector>

namespace kuz::plans {

enum class LlamadorPlano { Ventas, Traspaso, TraspasoPlatos }; // "fKUZ", "frmTrasp", "frmTrp"

struct MesaElegida
{
    QString mesa;
    int departamento = 0;
    // The sales screen: the department it switches to before it opens the table (0: it stays
    // in its own), and the waiter chosen after the pick when the terminal asks for one.
    int cambiaDepartamento = 0;
    std::optional<QString> camarero;
};

// Opens the live view modally as the table picker of `llamador` and gives the pick; nullopt
// when it was closed without one. For the transfer windows `mesa` is already the sub-table
// code when the very table being transferred (the sales screen's table) was picked, and
// `departamento` is the view's department.
std::optional<MesaElegida> EligeMesaEnPlano(QWidget *parent, LlamadorPlano llamador);

// The live floor plan: one room of a department with every table pictured by its state, the
// room buttons of the department and the room label that changes the department. A touch on
// a table picks it for the window that opened the view.
class FrmPlaV : public platform::Form
{
    Q_OBJECT
public:
    FrmPlaV();

    SuperficiePlano *Picture1;
    platform::TextField *cCodDpto; // the view's department; the department picker writes it
    platform::Label *cSala;
    platform::Label *cSalaActual;
    QFrame *frmOpciones;
    platform::ControlArray<platform::TouchButton> BtnSala;
    platform::TouchButton *Command7;
    platform::TouchButton *Command8;
    platform::TouchButton *Command1;
    QFrame *ListaSalones;
    QComboBox *cmbAuto;
    platform::FormTimer *TimerRefrescoMesas;
    // Receives the waiter the waiter picker chooses after a sales-screen pick.
    platform::Label *cCamarero;

    LlamadorPlano llamador = LlamadorPlano::Ventas;
    bool lPrimeraVez = true;
    // The department whose rooms the room buttons show.
    int dptoListado() const { return m_dptoListado; }
    const std::optional<MesaElegida> &eleccion() const { return m_eleccion; }

    void Command7_Click();
    void BtnSala_Click(int indice);
    void cSala_Click();
    void Command1_Click();
    void Command8_Click();
    void Image1_Click(int indice);
    void nMesa_Click(int indice);
    void TimerRefrescoMesas_Timer();

    void CargaSalasDpto(int departamento);
    void MuestraPlano(int departamento, const QString &plano);

protected:
    void onLoad() override;
    void onActivate() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void eligeMesa(int indice);
    std::optional<MesaElegida> eleccionVentas(int indice);
    std::optional<MesaElegida> eleccionTraspaso(int indice);
    // Draws `filas` with the states of `dptoEstados` and its extended-plan department. With
    // `repetidoDetiene` an element already on the surface stops the drawing with a message;
    // otherwise the row takes it over. Bad rows and backgrounds are told once per view.
    bool dibujaFilas(const std::vector<FilaPlano> &filas, int dptoEstados, bool repetidoDetiene);
    void anotaAviso(const QString &aviso);
    void avisaPendientes();
    int aTwips(int pixeles) const;
    int dptoVentas() const;
    int dptoVista() const;

    int m_dptoListado = 0;
    bool m_activando = false;
    bool m_avisando = false;
    std::optional<MesaElegida> m_eleccion;
    TamanoAlCargar m_tamano;
    QSet<QString> m_avisados;
    QStringList m_avisos;
};

} // namespace kuz::plans
