#pragma once

#include "platform/core/Result.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QList>
#include <QPair>
#include <QProgressBar>
#include <QSqlRecord>
#include <QTabWidget>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

namespace kuz::fiscal::ticketbai {
class ServicioTicketBAI;
}

namespace kuz::maintenance {

class VentanaMantenimiento;

// The parameters dialog: editor of the configuration row, of the TicketBAI row and of this
// terminal's TicketBAI switch, with the maintenance commands on its tabs.
class frmPara2 : public platform::Form
{
    Q_OBJECT
public:
    frmPara2();

    QTabWidget *SSTab1;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    // Front Office.
    QCheckBox *cActivoFrontSQL;
    QGroupBox *Frame2; // "Conexión con Front Office"
    QGroupBox *fIni; // "Copiar parámetros : "
    QComboBox *CmbIDKUZ;
    platform::TextField *txtIDKUZnuevo;
    platform::TouchButton *Command30; // "Borrar IDKUZ"
    platform::TouchButton *Command31; // "Copiar"
    platform::TouchButton *Command25; // shows and hides fIni
    platform::TouchButton *Command18; // the terminal-parameter editor

    // Secuencias.
    platform::TextField *txtEuro;

    // Detalle Cabecera Ticket.
    platform::ControlArray<platform::TextField> txtlinTicket;
    platform::TouchButton *bEliminar;

    // Parámetros Generales.
    platform::TextField *txtImagenBloq;
    platform::TextField *txtTicket;
    platform::TextField *txtAlbaran;
    platform::TextField *txtFamilia;
    platform::TextField *txtArticulo;
    platform::TouchButton *Command8; // the configuration file in the editor
    platform::TouchButton *Command9; // the on-screen keyboard
    platform::TouchButton *Command12; // remote support, then the keyboard

    // Parámetros Productos: the department choice shared by the generation and the increase.
    QGroupBox *fDpto;
    platform::Label *lDpto;
    platform::TouchButton *bDpto;
    platform::Label *cCodDpto; // the department's code, empty for every department
    platform::Label *cDpto; // its name, "Todos" for every department
    platform::TouchButton *bGeneraTodo;
    platform::TextField *nPorcen;
    platform::TouchButton *Command13; // the price increase

    // Conexión Datisa.
    platform::TouchButton *btnImportar; // the devices transfer

    // Utilidades: the offline switch, the tariff copy and the workbook update.
    platform::TouchButton *Command24;
    platform::Label *lbActivadoModoOffline;
    platform::TouchButton *Command21; // source department of the tariff copy
    platform::Label *cCodDpto1;
    platform::Label *cNomDpto;
    platform::TouchButton *bDpto2; // its destination
    platform::Label *cCodDpto2;
    platform::Label *cNomDpto2;
    platform::TouchButton *Command20; // the copy
    platform::TextField *cRutaExcel;
    platform::TouchButton *btnexcel;
    platform::TouchButton *btnActuExcel;
    QProgressBar *ProgressBar2;

    // TicketBAI.
    QCheckBox *cActivadoTBAI;
    QComboBox *TBAIHacienda;
    platform::TouchButton *Command29; // the signing-service test

    static inline const QColor kAmarillo { 0xFF, 0xFF, 0x00 };
    static inline const QColor kRojo { 0xFF, 0x00, 0x00 };
    QColor colorIndicador() const;

    // Shows the default instance modally and unloads it when it closes.
    static void muestraModal();

    // The stores as the boxes hold them: TicketBAI, the configuration row, the split article.
    // Every box is checked first, then the settings changed are written in one transaction, each
    // over the value loaded (one another terminal changed meanwhile keeps theirs, with a notice);
    // the process takes them after the commit. False, after its notice, when a box was refused or
    // the database failed: then nothing is written.
    bool graba();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Editor { Numerico, Alfabetico, Fichero };
    struct Enlace
    {
        QWidget *disparador;
        QWidget *destino;
        Editor editor;
        QString titulo; // of the file chooser
        QString filtro;
    };
    void construyeFrontOffice(QWidget *p);
    void construyeSecuencias(QWidget *p);
    void construyeCabecera(QWidget *p);
    void construyeGenerales(QWidget *p);
    void construyeTicket(QWidget *p);
    void construyeProductos(QWidget *p);
    void construyeTarjetas(QWidget *p);
    void construyeDatisa(QWidget *p);
    void construyeUtilidades(QWidget *p);
    void construyeCajones(QWidget *p);
    void construyeVeriFactu(QWidget *p);
    void construyeTicketBAI(QWidget *p);

    // A tap on `disparador` (a button's press, a click elsewhere) opens `editor` on `destino`.
    void enlaza(QWidget *disparador, QWidget *destino, Editor editor, const QString &titulo = {},
        const QString &filtro = {});
    void abre(const Enlace &e);
    // The file chooser on `destino`; false when cancelled.
    bool eligeFichero(QWidget *destino, const QString &titulo, const QString &filtro);

    void carga();
    // Each box of the configuration and TicketBAI rows holds at most its column's length.
    void limitaCajas();
    void cargaConfiguracion(const QSqlRecord &fila);
    void cargaTicketBai(const QSqlRecord &fila);
    bool compruebaContadores();
    platform::Status grabaContadores();
    // The configuration and TicketBAI rows, guarded against another terminal's save from the
    // dialog's load to its Aceptar.
    void vigila();

    void conectaComandos();
    void bGeneraTodo_Click();
    void bAceptar_Click();
    void bEliminar_Click();
    void txtEuro_LostFocus();
    void bImagenRuta_Click();
    void abreDptos(platform::Label *destino);
    void Command18_Click();
    void Command29_Click();
    void Command8_Click();
    void Command9_Click();
    void Command12_Click();
    void Command24_Click();
    // The indicator and the key's caption from the mode held in memory; the key names the rows
    // of other days left pending.
    void pintaModoOffline(int pendientes);
    void sigueFrontSQL();

    std::vector<Enlace> m_enlaces;
    fiscal::ticketbai::ServicioTicketBAI *m_servicioTBAI = nullptr;
    QString m_ultimoFichero;
    // The rows and counters as shown when the dialog opened: the write compares against them.
    std::optional<QSqlRecord> m_configuracion, m_ticketBai;
    VentanaMantenimiento *m_guarda = nullptr;
    QVariant m_idConfiguracion;
    QVariant m_tiquetCargado, m_albaranCargado;
    QString m_tiquetMostrado, m_albaranMostrado;
};

} // namespace kuz::maintenance
