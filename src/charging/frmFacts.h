#pragma once

#include "charging/ConsultaEmitidos.h"
#include "charging/DesgloseDocumento.h"
#include "charging/PanelCajon.h"
#include "charging/RecuperaDocumento.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"
#include "terminal/RutasHotel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include <array>

namespace kuz::charging {

// "Facturas/Tiquets emitidos": the day's closed documents of one department, one row per
// document painted by its fiscal state, narrowed by room and sorted by header; the current
// row's document shows in the panel "Desglose". It starts on the sales screen's department and
// asks for its waiter's rights; recuperado() tells the caller whether a document went back to
// the open tables.
class frmFacts : public platform::Form
{
    Q_OBJECT
public:
    frmFacts();
    ~frmFacts() override;

    bool recuperado() const { return m_recuperado; }

    bool lCarga = false;
    bool lCambio = false;
    qint16 nDesglose = 0;

    platform::RecordSet *Data1;
    platform::BoundGrid *dxDBGrid2;
    QGroupBox *fDpto;
    platform::TouchButton *bDpto;
    platform::Label *cCodDpto;
    QLabel *lDpto;
    platform::Label *cDpto;
    QLabel *lFiltroHab;
    platform::TextField *cFiltroHab;
    QGroupBox *fFacturas;
    platform::TouchButton *bArribaM;
    platform::TouchButton *bAbajoM;
    platform::TouchButton *RecuFac;
    platform::TouchButton *Recupera;
    platform::TextField *MesaRecu; // the table a front-office recovery goes to; never shown
    platform::TextField *SelecIdioma; // the print language a reprint asks for; never shown
    platform::Label *txtAlbaran;
    platform::TextField *txtCliente;
    platform::TextField *txtChequeRegalo;
    platform::TextField *txtMotivoAnulacion; // the reason of the last cancellation asked here
    QGroupBox *fDesglose;
    std::array<platform::Label *, kFilasCobro> lOrd;
    std::array<platform::Label *, kFilasCobro> lTipo;
    std::array<platform::TextField *, kFilasCobro> txtImp;
    std::array<platform::TextField *, kFilasCobro> txtHab;
    std::array<platform::TextField *, kFilasCobro> txtNom;
    std::array<QRadioButton *, kFilasCobro> lTips;
    std::array<platform::TouchButton *, 12> bPago;
    platform::TouchButton *bConHab;
    platform::Label *cBase;
    platform::TextField *cTips;
    platform::TextField *cDto;
    platform::Label *cDtoClub;
    platform::TextField *cPaxs;
    platform::Label *lTotal;
    QCheckBox *lTavon;
    QGroupBox *fAcciones;
    platform::TouchButton *bImp;
    platform::TouchButton *bEdit;
    platform::TouchButton *bCancelar;
    platform::TouchButton *bBaja;
    platform::TouchButton *bAceptar2;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCerrar;
    // The wait for a cash machine while a document is modified or cancelled; hidden otherwise.
    PanelCajon *lEstadoCashDro;
    // Sets lTiempoAgotado, which the waits for a cash machine or a fiscal service look at.
    QTimer *TimeOut;
    bool lTiempoAgotado = false;

    // The current list again, as the other operations of the window ask after a change.
    void refresca();
    void DeshabilitaBotonesPago();
    void HabilitaBotonesPago();
    void LimpiaBotonesPago();
    // The department's payment methods on the twelve buttons; false when it has none.
    bool CargaBotonesPago();

    void cCodDpto_Change();
    void bDpto_Click();
    void cFiltroHab_Click();
    void cFiltroHab_Change();
    void cabecera_Click(int columna);
    void bArribaM_Click();
    void bAbajoM_Click();
    void cPaxs_Click();
    void cDto_Click();
    void bCerrar_Click();
    void RecuFac_Click();
    void bImp_Click();
    void Recupera_Click();

    // The edit panel: into and out of the editing state, and what its controls do there.
    void bEdit_Click();
    void bCancelar_Click();
    void bPago_Click(int n);
    void txtImp_Click(int i);
    void txtHab_Click(int i);
    void bConHab_Click();
    void txtCliente_Click();
    void lTipo_Click(int i);
    void lTips_Click(int i);
    void lTavon_Click();
    void ModificaComensales(int comensales);
    // The cancellation of the current document: its checks, question, reason and the whole
    // cancellation, then the table's reopening when the terminal offers it.
    void bBaja_Click();
    EstadoAnulacion anulaActual();
    // The modification without fiscal steps (hidden): the current document cancelled and issued
    // again with the panel's payments, in one transaction.
    void bAceptar2_Click();
    // The edit's accept: the edited payments checked, then the document modified.
    void bAceptar_Click();
    bool editando() const { return fDesglose->isEnabled(); }

    // How the grid paints a cell of the list, with the "Estado" cell's text.
    PinturaEmitido pinturaCelda(int fila, int columna) const;

    // The grid's columns, left to right.
    enum Columna { ColHab0, ColSerie, ColTicket, ColMesa, ColHab, ColTotal, ColEstado };

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The modification of `clave` with the panel's payments and its notices; done, the list is
    // read again and the window goes back to its list.
    // `desdeEdicion`: the edit's accept (its slots' shares and prints).
    void modificaDocumento(
        const data::ClaveDocumento &clave, const QString &motivo, bool desdeEdicion);
    int departamento() const;
    OpcionesEmitidos opciones(VarianteEmitidos variante) const;
    void lista(const OpcionesEmitidos &o);
    void cargaFila();
    void muestraDesglose(const DocumentoCargado &doc);
    void limpiaPanel();
    platform::Importe basePagada(const platform::Importe &total) const;
    void avisaRecuperacion(const ResultadoRecuperacion &r);
    void pintaDesglose();
    int tipoFila(int i) const;
    ContextoVenta contextoDocumento() const;
    void calcula();
    std::optional<ClaveDocumento> claveActual() const;
    void resalta(int i, bool cianHuesped);

    bool m_recuperado = false;
    OpcionesEmitidos m_ultima;
    DesgloseCobro m_desglose;
    // The hotel routes of this window's edits and cancellations, which its payment keys divert;
    // the terminal's own are never changed by them.
    terminal::RutasHotelDelCierre m_rutasHotel;
    int m_resaltada = -1; // the row painted as being edited
    bool m_huespedResaltado = false; // its room and name boxes too
    int m_comensalesFila = 0; // the covers of the current list row, for the club discount
};

} // namespace kuz::charging
