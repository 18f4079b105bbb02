#pragma once

#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTcpSocket>

namespace kuz::charging {
class ConectorCashlogy;
}
namespace kuz::fiscal::ticketbai {
class ServicioTicketBAI;
struct AjustesTBAI;
} // namespace kuz::fiscal::ticketbai

namespace kuz::maintenance {

// The grid of the TicketBAI documents: a tap toggles a row in the selection and focuses it;
// moving the focus by itself selects nothing, so "the selected rows" and "the focused row" stay
// two things, as the resend needs.
class RejillaTicketBai : public platform::BoundGrid
{
    Q_OBJECT
public:
    using BoundGrid::BoundGrid;
    // The selected rows, in the order they were selected.
    QList<int> filasSeleccionadas() const;
    // Columns whose cells are buttons: a tap on them presses the button and selects nothing.
    QList<int> columnasBoton;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex &index, const QEvent *event = nullptr) const override;
};

// "Integración TicketBAI": the documents of a period with the signer's and the authority's
// answers, their resend, and the signing again of a ticket that closed unsigned.
class frmTicketBai : public platform::Form
{
    Q_OBJECT
public:
    frmTicketBai();

    // The grid's columns.
    enum Columna {
        DBSerie,
        DBFactura,
        DBFecha,
        DBHora,
        DBXML,
        DBESTADO,
        DBDescripcion,
        DBRespuesta,
        DBResultado,
    };

    QGroupBox *Frame1; // "Filtro"
    QGroupBox *Frame2; // the settings row
    QGroupBox *Frame3; // "Acciones"
    platform::RecordSet *Data1;
    RejillaTicketBai *dxDBGrid;
    platform::TouchButton *btnReenviar;
    QDateEdit *cFecha;
    QDateEdit *cFechaFin;
    platform::Label *lDpto;
    platform::Label *Label10;
    platform::Label *cCodDpto;
    platform::Label *cDpto;
    platform::TouchButton *VerDatos;
    platform::TextField *txtProducto;
    platform::TextField *txtLicencia;
    platform::TextField *txtVersion;
    platform::TextField *txtEmpresa;
    platform::TextField *txtFiscal;
    platform::TextField *txtHacienda;
    platform::TouchButton *Command2;
    platform::TouchButton *bCerrar;
    platform::TouchButton *bAlta;
    platform::TouchButton *bModificar;
    platform::TouchButton *bEliminar;
    platform::TouchButton *bCancelar;
    platform::TouchButton *bAceptar;
    QLabel *lEstado; // the state of a wait
    QTcpSocket *Winsock1;
    charging::ConectorCashlogy *conectorCashlogy;
    QFrame *ViewXML;
    QPlainTextEdit *ListXML;
    platform::TouchButton *Command1;

    // The actions of the controls.
    void VerDatos_Click();
    void cDpto_Click();
    void cCodDpto_Click();
    void btnReenviar_Click();
    void Command2_Click();
    // The button of a button column pressed on a row.
    void dxDBGrid_ButtonClick(int fila, int columna);
    void Winsock1_DataArrival();

    // The window's own connection to the signer, fed by Winsock1_DataArrival.
    fiscal::ticketbai::ServicioTicketBAI &servicio();
    // A wait of a resend or a re-sign is running.
    bool esperando() const { return m_esperando; }

    // Shows the default instance modally over `frm` and unloads it when it closes.
    static void muestraModal(platform::Form *frm);

protected:
    void onLoad() override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    class Espera;
    void filaEnfocada();
    // False when the row got no answer, or it could not be stored: the resend stops there.
    bool reenviaFila(fiscal::ticketbai::ServicioTicketBAI &s,
        const fiscal::ticketbai::AjustesTBAI &a, int fila, bool seleccionada);
    void ponOcupado(bool ocupado);
    QString estadoDe(int fila) const;

    bool m_esperando = false;
};

} // namespace kuz::maintenance
