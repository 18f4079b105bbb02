#pragma once

#include "fiscal/verifactu/ApiVerifactu.h"
#include "maintenance/PropiedadesEnVuelo.h"
#include "platform/core/Result.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QTreeWidget>

namespace kuz::maintenance {

class VentanaMantenimiento;

// "Integración VERI*FACTU": the submissions sent to the Verifactu middleware and their resend,
// the middleware's companies, properties and projects, the installation's property records
// (VerifactuInit) and the agency's month of invoices.
class frmVerifactu : public platform::Form
{
    Q_OBJECT
public:
    frmVerifactu();

    // Header.
    platform::TextField *txtProjectHash;
    platform::TextField *txtPropertyHash;
    platform::TextField *txtVersion;
    platform::TextField *txtEmpresa;
    QLabel *imgQR;
    QMenuBar *menu;
    QAction *mnuCrearCompany;
    QAction *mnuCrearProperty;
    QAction *mnuParametros;
    QAction *mnuCompanies;
    QAction *mnuProperties;
    QAction *mnuProjects;

    // Filter and the submission list.
    QDateEdit *dtpDesde;
    QDateEdit *dtpHasta;
    platform::Label *cCodDpto;
    platform::Label *cDpto; // "Todos" while no department is chosen
    QRadioButton *optTodas;
    QRadioButton *optErrores;
    platform::TouchButton *bActualizar;
    platform::TouchButton *bReenviar;
    platform::RecordSet *rsEnvios;
    platform::BoundGrid *grdEnvios;
    platform::TouchButton *bConsultar;
    platform::TouchButton *bCerrar;
    // The state of the request under way, and its cancel.
    QLabel *lblEstado;
    platform::TouchButton *bCancelarEspera;

    // Company panel.
    QFrame *fraCompany;
    platform::TextField *txtCompany;
    platform::TouchButton *bTecladoCompany;
    platform::TouchButton *bAceptarCompany;
    platform::TouchButton *bCancelarCompany;

    // List panel.
    QFrame *fraLista;
    QLabel *lblLista;
    QTreeWidget *lstLista;
    platform::TouchButton *bVerHash;
    QLabel *lblHash;
    platform::TouchButton *bCopiar;
    platform::TouchButton *bAceptarLista;

    // Properties panel, with its search and property sub-panels.
    QFrame *fraPropiedades;
    platform::RecordSet *rsPropiedades;
    platform::BoundGrid *grdPropiedades;
    platform::TouchButton *bNuevo;
    platform::TouchButton *bEditar;
    platform::TouchButton *bEliminar;
    platform::TouchButton *bBuscar;
    platform::TouchButton *bAceptarPropiedades;
    platform::TouchButton *bCancelarPropiedades;
    QFrame *fraBuscar;
    QComboBox *cmbBuscar;
    QLabel *lblId;
    platform::TouchButton *bAceptarBuscar;
    QFrame *fraPropiedad;
    platform::TextField *txtNombre;
    platform::TouchButton *bTecladoNombre;
    platform::TextField *txtCIF;
    platform::TouchButton *bTecladoCIF;
    QComboBox *cmbCompany;
    platform::TextField *txtCompanyId;
    platform::TextField *txtIdProperty;
    QDateEdit *dtpActivar;
    platform::TextField *txtCertificado;
    platform::TouchButton *bExaminar;
    platform::TextField *txtPassword; // shown masked
    QLabel *lblEstadoCertificado;
    platform::TouchButton *bGuardar;
    platform::TouchButton *bCancelarPropiedad;

    enum class Lista { Ninguna, Properties, Projects };
    Lista lista() const { return m_lista; }
    bool modoEdicion() const { return m_edicion; }
    bool esperando() const { return m_esperando; }

    // The commands, as their keys and menu items run them.
    void actualizar();
    void reenviar();
    void consultarFacturas();
    void eligeDpto();
    void todosLosDptos();
    void urlQr(int fila);
    void crearCompany();
    void aceptarCompany();
    void listaCompanies();
    void listaProperties();
    void listaProjects();
    void verHash();
    void copiarHash();
    void crearProperty();
    void nuevo();
    void editar();
    void guardar();
    void eliminar();
    void buscarPropiedad();
    void examinar();
    void parametros();

    // Shows the default instance modally over `frm` and unloads it when it closes.
    static void muestraModal(platform::Form *frm);

    void reject() override;

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Espera;

    void construyeCabecera();
    void construyeFiltro();
    void construyeLista();
    void construyeCompany();
    void construyeListaMiddleware();
    void construyePropiedades();
    void construyePropiedad();
    QFrame *panel(const QString &name, int left, int top, int width, int height);

    void cargaCabecera();
    void filaActual();
    void teclado(platform::TextField *caja);
    // The token of the middleware, or empty after telling the user (`conTitulo`: with the
    // title and icon of the connection notice).
    QString token(bool conTitulo = true);
    void muestraLista(const QString &respuesta, const QString &titulo, Lista lista);
    void pideLista(
        QString (*pide)(const QString &, const QString &), const QString &titulo, Lista lista);
    void cargaPropiedades();
    // The password box's sealed form; false (told) when it cannot be sealed.
    bool sellaPassword(QString &sellada);
    // A new property: whether another terminal stored one of `cif` since "Nuevo", and the row of
    // the property the middleware made as `p` with its `id`, stored under the lock unless another
    // terminal stored the CIF meanwhile (then taken back at the middleware and told; false).
    platform::Result<bool> nuevaDeOtroTerminal(platform::Db &db, const QString &cif);
    bool grabaNueva(platform::Db &db, const QString &token, const PropiedadNueva &p, qint32 id);
    void muestraQr(const QString &url);
    // A failed database step is told, never swallowed.
    template <typename R> bool aviso(const R &r)
    {
        if (!r.ok())
            avisoError(r.error());
        return r.ok();
    }
    void avisoError(const QString &error);

    Lista m_lista = Lista::Ninguna;
    bool m_edicion = false;
    // The highest row of VerifactuInit when "Nuevo" opened the card: a row of the same CIF past
    // it is another terminal's new property.
    QVariant m_ultimaAlAbrir;
    // The change of a property's row, guarded against another terminal's save of it.
    VentanaMantenimiento *m_guardaPropiedad = nullptr;
    bool m_esperando = false;
    fiscal::verifactu::EsperaVerifactu *m_espera = nullptr;
    QWidget *m_cuerpo = nullptr;
    int m_columnaUrl = -1;
};

} // namespace kuz::maintenance
