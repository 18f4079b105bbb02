// The sales screen's build, its activation and exit, and the keyboard card reader.
#include "sales/fKUZ.h"

#include "dialogs/PaletaColores.h"
#include "fiscal/ticketbai/ServicioTicketBAI.h"

#include "charging/ConectorCashlogy.h"
#include "common/Traduce.h"
#include "common/Version.h"
#include "data/lookups/Departamentos.h"
#include "data/mesas/Mesas.h"
#include "data/ventas/Arranque.h"
#include "dialogs/Avisos.h"
#include "dialogs/FrmTarjCam.h"
#include "dialogs/frmTurno.h"
#include "fiscal/ticketbai/AlmacenTicketBAI.h"
#include "fiscal/ticketbai/CierreTicketBAI.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "printing/ColaComandas.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScopedValueRollback>

namespace kuz::sales {

using namespace platform;

namespace {

const QLatin1String kCero("0");

void quitaDibujo(QLabel *panel)
{
    // An empty picture would also wipe the panel's text: only a panel with one loses it.
    if (panel && !panel->pixmap().isNull())
        panel->setPixmap(QPixmap());
}

bool existeMarcaPre()
{
    return QFile::exists(terminal::cRutaPrograma + QStringLiteral("kuz.pre"));
}

// The screen sees each key typed into it before the control with the focus does, and lets
// it go on. Installed on the application: it must also see the controls created later.
class LectorTeclado : public QObject
{
public:
    explicit LectorTeclado(fKUZ *ventas)
        : QObject(ventas)
        , m_ventas(ventas)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (w->window() != m_ventas || !m_ventas->isVisible())
            return false;
        // A key the focused control ignores travels up to its parents: count it once, where
        // it was typed.
        QWidget *destino = m_ventas->focusWidget() ? m_ventas->focusWidget() : m_ventas;
        if (w != destino)
            return false;
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            m_ventas->Form_KeyPress(QChar(13));
            return false;
        }
        for (QChar c : tecla->text())
            m_ventas->Form_KeyPress(c);
        return false;
    }

private:
    fKUZ *m_ventas;
};

} // namespace

void fKUZ::conectaArranque()
{
    connect(Winsock1, &QTcpSocket::readyRead, this, &fKUZ::Winsock1_DataArrival);
    // A connector that cannot be reached is not the build's business: a log line only.
    connect(Winsock1, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        qWarning("Conector del cajón: %s", qPrintable(Winsock1->errorString()));
    });
    qApp->installEventFilter(new LectorTeclado(this));
    conectorCashlogy->programa
        = terminal::LeeIni(QStringLiteral("ProgramaConectorCashlogy"), QString());
    conectorCashlogy->alEstado = [this](const QString &t) { StatusBar1->setTexto(2, t); };
}

void fKUZ::Winsock1_DataArrival()
{
    const QByteArray datos = Winsock1->readAll();
    if (terminal::Param.lActivadoConexionTicketBAI != 0) {
        fiscal::ticketbai::ServicioTicketBAI::deSocket(Winsock1).RecibeRespuestaTBAI(datos);
        return;
    }
    qInfo("Conector del cajón: %s", datos.constData());
    // Test mode shows every arrival; an unset switch is off.
    if (!terminal::Param.lTest.trimmed().isEmpty() && terminal::Param.lTest.trimmed() != kCero)
        common::MuestraAviso(
            QString::fromLatin1(datos), QStringLiteral("Winsock1"), QStringLiteral("Falso"));
    conectorCashlogy->llegada(datos);
}

// also Form_Load
void fKUZ::onLoad()
{
    // Each step stands alone: a failure is logged and the build goes on.
    const bool ajustar = terminal::Param.lAjustarPantalla != kCero;

    // Captions and tooltips in the terminal's language.
    if (terminal::Param.lMultiIdioma != kCero)
        common::TraduceVentana(*this, terminal::lIdiomaActual,
            { QStringLiteral("lBoton"), QStringLiteral("lBotonp"), QStringLiteral("bBoton"),
                QStringLiteral("bBotonp"), QStringLiteral("bOrden") });

    if (ajustar) {
        w = width();
        h = height();
    }

    if (terminal::Param.lConexionPDA != kCero)
        IniciaServidorPDA();
    else
        quitaDibujo(StatusBar1->panel(1));

    if (terminal::Param.lActivadoConexionVeriFactu != 1)
        quitaDibujo(StatusBar1->panel(7));

    if (terminal::Param.lActivadoConexionTicketBAI != 0) {
        fiscal::ticketbai::PublicaServicioVentas(
            &fiscal::ticketbai::ServicioTicketBAI::deSocket(Winsock1));
        auto tbai = data::LeeAjustesTicketBai();
        if (!tbai.ok()) {
            terminal::lTBAIGrabaXML = false;
            terminal::lTBAIModoTest = false;
            terminal::lTBAIEnviaSerieFactura = false;
            qWarning("%s", qPrintable(tbai.error()));
        } else {
            // The closes' running settings, from the same read.
            fiscal::ticketbai::PonAjustesTBAI(fiscal::ticketbai::AjustesDeFila(*tbai));
        }
        if (tbai.ok() && tbai->has_value()) {
            const data::AjustesTicketBai &a = **tbai;
            auto pon = [](QString &ajuste, const std::optional<QString> &valor) {
                if (valor)
                    ajuste = *valor;
            };
            pon(terminal::cTBAIServidor, a.servidor);
            pon(terminal::cTBAIPuerto, a.puerto);
            if (a.hacienda)
                terminal::nTBAIHacienda = *a.hacienda;
            pon(terminal::cTBAIRazon, a.razon);
            pon(terminal::cTBAINif, a.nif);
            pon(terminal::cTBAINombreSoftware, a.nombreSoftware);
            pon(terminal::cTBAIVersionSoftware, a.versionSoftware);
            pon(terminal::cTBAILicencia, a.licencia);
            pon(terminal::cTBAINifSoftware, a.nifSoftware);
            pon(terminal::cTBAIIndiceCertificado, a.indiceCertificado);
            pon(terminal::cTBAINumeroSerie, a.numeroSerie);
            terminal::lTBAIGrabaXML = a.grabaXml;
            terminal::lTBAIModoTest = a.modoTest;
            terminal::lTBAIEnviaSerieFactura = a.enviaSerieFactura;
        }
    } else {
        quitaDibujo(StatusBar1->panel(2));
    }

    if (auto plano = data::DptoConPlanoMesas(terminal::Param.nCodDpto); plano.ok())
        terminal::Param.lPlanningMesas = *plano ? QStringLiteral("1") : QStringLiteral("0");
    else
        qWarning("%s", qPrintable(plano.error()));

    const bool verTotalIva = terminal::Param.lVerTotalIva != kCero;
    lTotal->resize(twips(verTotalIva ? 855 : 1700), lTotal->height());
    lTotalIva->setVisible(verTotalIva);

    if (terminal::Param.PreFactura != kCero)
        terminal::lEsAlbaran = true;
    ActualizaPreFactura();

    // The cash-machine connector: asked for the connection, greeted once it is made.
    if (terminal::Param.lActivaCajonCashlogySocket != 0 && !lCarga && !terminal::lCashlogySocketOK)
        conectorCashlogy->conecta();

    lCarga = true;
    ++terminal::nCargasPantalla;

    const QString version = common::lineaVersionTerminal();
    QLabel *panel2 = StatusBar1->panel(2);
    StatusBar1->setTexto(2, panel2->text() + QStringLiteral("   v.") + version);
    StatusBar1->setTexto(5, StatusBar1->panel(5)->text() + QStringLiteral("   v.") + version);
    panel2->setToolTip(version);

    // The lines and the current table's rows get their source with a table in use; the open
    // tables start with every department's.
    Data2->setSource(data::SqlMesasAbiertasTodas());
    if (const Status st = Data2->refresh(); !st.ok())
        qWarning("No se pudo leer la lista de mesas abiertas: %s", qPrintable(st.error()));

    if (terminal::Param.lAjustarPantalla != QLatin1String("1")) {
        if (terminal::Param.lPantalla != kCero)
            resize(800, 600);
        else
            resize(640, 480);
        centreOnScreen();
    }

    if (auto colores = data::ColoresCategoria(1); !colores.ok()) {
        qWarning("%s", qPrintable(colores.error()));
    } else if (colores->has_value()) {
        for (int i = 0; i < bBoton.count(); ++i)
            dialogs::pintaBoton(bBoton(i), lBoton(i), (*colores)->fondo, (*colores)->texto);
        if (ajustar)
            fuenteBotones();
    }

    // The department change loads its tabs, buttons and grid.
    cCodDpto->setCaption(QString::number(terminal::Param.nCodDpto));
    if (auto nombre = data::LeeDepartamento(cCodDpto->caption()); nombre.ok())
        cDpto->setCaption(*nombre);
    else
        qWarning("%s", qPrintable(nombre.error()));

    LeeMesasInicio();
    RefrescaLineas();

    MCIWnd1->hide();
    Image1->show();

    cCamarero->setCaption(QString());
    cCamareroNombre->setCaption(QString());
    Desactiva();
    if (terminal::Param.lImprimeNomCamareroTicket != kCero)
        cCamareroNombre->show();

    if (existeMarcaPre())
        hide();

    if (!terminal::Param.lCambioTurnoAut.isEmpty() && terminal::Param.lCambioTurnoAut != kCero) {
        TimerTurno->setEnabled(true);
        auto ventanas = data::LeeVentanasCambioTurno();
        if (!ventanas.ok()) {
            qWarning("%s", qPrintable(ventanas.error()));
        } else if (ventanas->has_value()) {
            const data::VentanasCambioTurno &t = **ventanas;
            if (t.configuradas) {
                DesdeTurnoMañana = t.desdeMañana;
                HastaTurnoMañana = t.hastaMañana;
                DesdeTurnoTarde = t.desdeTarde;
                HastaTurnoTarde = t.hastaTarde;
                DesdeTurnoNoche = t.desdeNoche;
                HastaTurnoNoche = t.hastaNoche;
            } else {
                Modal::msgBox(QStringLiteral("No estan Configurados los horarios en los Turnos"),
                    QCoreApplication::applicationName(), QMessageBox::Critical);
                TimerTurno->setEnabled(false);
            }
        }
    }

    // The lines grid: the seat column only where the department asks for seats; the
    // order-only mode shows the course and the units with their amount.
    const int dpto = cCodDpto->caption().trimmed().toInt();
    if (auto pregunta = data::PreguntaPosicionPlatoDpto(dpto); pregunta.ok())
        terminal::lPreguntaPosicionPlato = *pregunta;
    else
        qWarning("%s", qPrintable(pregunta.error()));
    if (!terminal::lPreguntaPosicionPlato) {
        dxDBGrid1->setColumnVisible(0, false);
        nPosPlato->setCaption(QStringLiteral("0"));
    }
    if (terminal::Param.lVisualizaSoloOrdenGrid != 0) {
        dxDBGrid1->setColumnVisible(0, terminal::lPreguntaPosicionPlato);
        if (!terminal::lPreguntaPosicionPlato)
            nPosPlato->setCaption(QStringLiteral("0"));
        dxDBGrid1->setColumnVisible(1, false);
        dxDBGrid1->setColumnVisible(2, false);
        dxDBGrid1->setColumnVisible(4, true);
        dxDBGrid1->setColumnField(5, QStringLiteral("SumaUnidadesImporte"));
    } else {
        dxDBGrid1->setColumnVisible(0, false);
        dxDBGrid1->setColumnVisible(1, false);
        dxDBGrid1->setColumnVisible(2, true);
        dxDBGrid1->setColumnVisible(4, true);
    }

    if (auto pide = data::DptoPideCodigoBarras(dpto); pide.ok())
        terminal::lPideCodigoBarras = *pide;
    else
        qWarning("%s", qPrintable(pide.error()));
    frCodBarras->setVisible(terminal::lPideCodigoBarras);

    // The cash key takes the floor plan key's place.
    if (terminal::Param.lBtnCobroEfectivo != 0) {
        bCobroEfectivo->show();
        bCobroEfectivo->raise();
    }

    TimerTarifas->setEnabled(terminal::Param.lActivaTarifasTurno);

    // Only this terminal's own holds, in every department: another terminal may be serving its
    // tables now.
    if (const Status st = data::LiberaBloqueosTerminal(terminal::cIDKuz); !st.ok())
        qWarning("%s", qPrintable(st.error()));

    // Maximised while hidden: the window state waits for the menu to show the screen.
    if (ajustar)
        maximise();

    if (terminal::Param.lActivaModoOffline != 0) {
        StatusBar1->setTexto(5,
            StatusBar1->panel(5)->text() + QStringLiteral("   v.")
                + QStringLiteral("MODO OFFLINE"));
    }

    cSegmento->setCaption(QStringLiteral("0"));
    cOrigen->setCaption(QStringLiteral("0"));

    // Kitchen orders a printer refused, or that a stop cut short, go out before any new one.
    printing::ReintentaComandas();
    muestraComandasPendientes();
}

// also Form_Activate
void fKUZ::onActivate()
{
    if (m_avisoCertificadoAbierto)
        return;
    if (lCarga) {
        // The waiter must swipe again at each entry.
        if (terminal::Param.lTarjetaCamarero != kCero) {
            cCamarero->setCaption(QString());
            abreLectorCamarero();
        }

        if (terminal::Param.lBotonTraspProduccion != 0) {
            QPixmap dibujo;
            if (dibujo.load(
                    Paths::map(terminal::Param.lRutaImagenes + QStringLiteral("btnBarraUP.bmp"))))
                SSDptoProduc->setIcon(QIcon(dibujo));
            SSDptoProduc->show();
        } else {
            SSDptoProduc->hide();
        }

        // The buttons' numbers help whoever sets the panels up.
        for (int i = 0; i < Text1.count(); ++i)
            Text1(i)->setVisible(terminal::Param.lAyudaVisible != kCero);
        if (terminal::Param.lAjustarPantalla != kCero)
            fuenteBotones();

        if (terminal::Param.lOrdenPlatoTexto != 0) {
            for (int i = 1; i <= 5; ++i) {
                SSOrden(i)->show();
                QString texto = SSOrden(i)->text();
                SSOrden(i)->setText(common::Traduce(texto, terminal::lIdiomaActual));
                if (terminal::Param.lPonOrdenPlatosxArticulo != 0)
                    SSOrden(i)->setEnabled(false);
            }
        }

        CargaPestanas(0);
        terminal::nPrimeraPestana = 0;
        terminal::nPaginaBotones = -1;
        bBotonp_Click(0);

        const int dpto = cCodDpto->caption().trimmed().toInt();
        if (auto comprimido = data::ComprimidoDpto(dpto); comprimido.ok())
            terminal::Param.lTicketComp = *comprimido ? QStringLiteral("1") : QStringLiteral("0");
        else
            qWarning("%s", qPrintable(comprimido.error()));

        if (terminal::lAllIncDpto) {
            bTarifa(1)->hide();
            bTarifa(2)->show();
        } else {
            bTarifa(1)->show();
        }

        if (terminal::Param.lAvisoVerifactuCertExpira != 0
            && terminal::Param.lActivadoConexionVeriFactu == 1) {
            // No date recorded counts as the zero date: long expired.
            QDate caduca = data::ReadCertificateExpiry();
            if (!caduca.isValid())
                caduca = QDate(1899, 12, 30);
            const qint64 dias = Clock::today().daysTo(caduca);
            StatusBar1->setTexto(7, QStringLiteral("Valido: %1 días").arg(dias));
            const QScopedValueRollback<bool> abierto(m_avisoCertificadoAbierto, true);
            if (dias < 0)
                common::MuestraAviso(QStringLiteral("El certificado ya ha caducado."),
                    QStringLiteral("CERTIFICADO CADUCADO"), QStringLiteral("Image2"));
            else if (dias <= 20)
                common::MuestraAviso(
                    QStringLiteral("Aviso: Quedan %1 días para que caduque el certificado.")
                        .arg(dias),
                    QStringLiteral("CERTIFICADO AEAT"), QStringLiteral("Image2"));
        }

        lCarga = false;

        // Without a shift the entry ends with the picker; the activation that follows its
        // closing does the rest.
        if (cTurno->caption().isEmpty()) {
            auto *turno = Forms::get<dialogs::frmTurno>();
            turno->frm = this;
            turno->oControl = cTurno;
            if (turno->isVisible())
                return;
            Modal::run(*turno);
            Forms::unload<dialogs::frmTurno>();
            return;
        }
    }

    if (cPanta->text().isEmpty() && !(Data1->bof() && Data1->eof()))
        LeeMesas();

    const bool hayMesas = !Data2->isEmpty();
    bArribaM->setEnabled(hayMesas);
    bAbajoM->setEnabled(hayMesas);
    bVerMesa->setEnabled(hayMesas);

    if (!cCodDpto->caption().isEmpty()) {
        const int ancho = bCocina->width();
        if (terminal::Param.lPiraxe != kCero || terminal::Param.lMulbre != kCero) {
            bImprimir->resize(ancho, bImprimir->height());
            if (terminal::Param.lSertolu != kCero) {
                bFactura->show();
            } else {
                bNuevaMesa->resize(ancho, bNuevaMesa->height());
                bCocina->show();
            }
        } else {
            bImprimir->resize(ancho, bImprimir->height());
            if (terminal::Param.lSertolu != kCero)
                bFactura->hide();
            else
                bCocina->hide();
        }
    }

    if (cCamarero->caption().isEmpty()) {
        dejaMesa();
        Desactiva();
    }

    if (existeMarcaPre())
        hide();

    const int dpto = cCodDpto->caption().trimmed().toInt();
    if (auto sinBoton = data::DptoSinBotonImprimir(dpto); sinBoton.ok())
        btnNoImpresion->setVisible(*sinBoton);
    else
        qWarning("%s", qPrintable(sinBoton.error()));

    if (terminal::Param.lBotonInvi != kCero)
        bInvi->show();
    if (terminal::Param.lMuestraBotonDesactivaAsignaPersona != 0)
        SSDesactivaPersona->show();
    colocaConmutadores();

    frm = this;

    if (terminal::Param.lTarjetaCamareroVornisk != kCero && cCamarero->caption().isEmpty()) {
        auto *tarjeta = Forms::get<dialogs::FrmTarjCam>();
        tarjeta->frm = this;
        tarjeta->oControl = cCamarero;
        if (!tarjeta->isVisible())
            Modal::run(*tarjeta);
    }

    // The timers the dialogs switched off; the refresh timer is never switched off here.
    if (terminal::Param.lTimerActualizaMesas != kCero) {
        bool ok = false;
        const int intervalo = terminal::Param.lTiempoRefrescoMesa.trimmed().toInt(&ok);
        if (ok && intervalo > 0)
            Timer1->setInterval(intervalo);
        Timer1->setEnabled(true);
    }
    if (terminal::Param.lPlanningMesas != kCero) {
        if (terminal::Param.lTimerPlannigMesas != kCero) {
            bool ok = false;
            const int intervalo = terminal::Param.lTimerMuestraPlanning.trimmed().toInt(&ok);
            if (ok && intervalo > 0)
                TimerPlanningMesa->setInterval(intervalo);
            TimerPlanningMesa->setEnabled(true);
        } else {
            TimerPlanningMesa->setEnabled(false);
        }
    }
    Timer2->setEnabled(terminal::lPideCodigoBarras);
    TimerTarifas->setEnabled(terminal::Param.lActivaTarifasTurno);
    TimerTurno->setEnabled(terminal::Param.lCambioTurnoAut != kCero);

    terminal::DesvioPMS = false;
}

// also Form_Unload
void fKUZ::onUnload()
{
    // The charging dialog goes with the screen once it exists.
    fiscal::ticketbai::PublicaServicioVentas(nullptr);
}

void fKUZ::focusInEvent(QFocusEvent *event)
{
    Form::focusInEvent(event);
    // Only the screen itself: while any control of it can take the focus, that control does.
    for (QWidget *c : findChildren<QWidget *>()) {
        if (c->focusPolicy() != Qt::NoFocus && c->isVisibleTo(this) && c->isEnabled())
            return;
    }
    Form_GotFocus();
}

void fKUZ::Form_GotFocus()
{
    if (lCarga) {
        CargaPestanas(0);
        bBotonp_Click(0);
        lCarga = false;
    } else if (terminal::nPaginaBotones >= 0 && terminal::nPaginaBotones < bBotonp.count()) {
        bBotonp_Click(terminal::nPaginaBotones);
    }
}

void fKUZ::Form_KeyPress(QChar tecla)
{
    if (tecla == QChar(13))
        return;
    Tarjeta += tecla;
    if (tecla != u'_' && tecla != u'?')
        return;
    LeeTarjeta = Tarjeta.mid(4, 2).trimmed();
    // Empty first: the same waiter swiping again is a new sign-on.
    cCamarero->setCaption(QString());
    cCamarero->setCaption(LeeTarjeta);
    Tarjeta.clear();
}

} // namespace kuz::sales
