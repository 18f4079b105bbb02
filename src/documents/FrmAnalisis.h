#pragma once

#include "documents/SeleccionAnalisis.h"
#include "documents/VistasAnalisis.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/GroupGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QMenuBar>
#include <QProgressBar>

namespace kuz::documents {

// "Listado de Tickets Emitidos": the documents closed on past business days, by hotel date,
// department and kind, in a grouped grid; the start of the reprints and invoice listings,
// which read a SeleccionAnalisis copied from these controls at each click.
//
// Listings and commands are found by name in the command registry (registraComandoAnalisis):
// the "Opciones" items by their item names (but "Imprimir Ticket en otro Idioma", which opens
// the language frame), "Command1" (print the document in RTiquet, also in another language),
// "Command5" (the detailed workbook register), and the three listings of "Listado de Tickets
// Emitidos": "ImprimeDetalle", "ImprimeTotales", "ImprimeTotalesExcel". They find the progress
// bar as the window's child "ProgressBar1" and the status text as "cEstado".
class FrmAnalisis : public platform::Form
{
    Q_OBJECT
public:
    FrmAnalisis();

    static void muestraModal(QWidget *padre = nullptr);

    QMenuBar *menu;
    QDateEdit *cFecha;
    QDateEdit *cFechaFin;
    platform::Label *cCodDpto;
    platform::Label *cDpto;
    QCheckBox *cDetalle;
    QCheckBox *cAlbaran;
    platform::TouchButton *VerDatos;
    platform::GroupGrid *dxDBGrid;
    platform::GroupGrid *dxDBGrid1; // no view loads it
    platform::TextField *RTiquet;
    platform::TouchButton *Command1;
    QComboBox *CmbTipo;
    platform::TouchButton *Command6;
    platform::TouchButton *Command5;
    platform::TouchButton *bSalir;
    QProgressBar *ProgressBar1;
    platform::Label *cEstado; // the status text of a listing being printed ("Procesando...")
    QFrame *fBuscando;
    platform::Label *cImp;
    QCheckBox *cImpPredeterminada;
    // "Seleccione el Idioma": the print in another language, hidden until its menu item.
    QGroupBox *fIdioma;
    QComboBox *ComboIdioma;
    platform::TouchButton *Command3;
    platform::TouchButton *Command2;

    // The controls as they are now.
    SeleccionAnalisis seleccion() const;
    void aplica(const CambiosAnalisis &cambios);

    void VerDatos_Click();
    void cAlbaran_Click();
    void ConsultaTicketsX_Click();
    void VisualizaAlbaranes_Click();
    void Command6_Click();
    void ListadoTickets_Click();
    void cCodDpto_Click();
    void cDpto_Click();
    void RTiquet_Click();
    void ImprimeTicketIdioma_Click();
    // Prints RTiquet in the chosen language, then takes the terminal's stored language again.
    void Command3_Click();
    void Command2_Click();

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void construyeMenu();
    void carga(VistaAnalisis vista, bool conBusqueda);
    void ejecuta(const QString &nombre, const QString &caption);
};

// The grid's columns, images and the "Amex" shown "AmExpress" (every view sets them up).
void AddImageEdit(platform::GroupGrid &grid);

} // namespace kuz::documents
