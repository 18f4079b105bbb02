// The sales screen's open tables and the table in use: the open-tables list and its refresh,
// the lines of the table in use, the hold, the covers and the keypad.
#include "sales/fKUZ.h"

#include "charging/DesgloseCobro.h"
#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Personal.h"
#include "data/mesas/Mesas.h"
#include "data/tira/Totales.h"
#include "dialogs/Avisos.h"
#include "dialogs/FrmTarjCam.h"
#include "dialogs/frmIntroCam.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmBorra.h"
#include "sales/dialogs/frmMesa.h"
#include "sales/transfer/frmTrLin.h"
#include "sales/transfer/frmTrp.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <numeric>
#include <utility>

namespace kuz::sales {

using namespace platform;

namespace {

// The whole number at the start of a text ("007" gives 7); 0 when it starts with no digit.
int numeroInicial(const QString &texto)
{
    qsizetype n = 0;
    while (n < texto.size() && texto.at(n).isDigit())
        ++n;
    return n ? texto.left(n).toInt() : 0;
}

} // namespace

void fKUZ::liberaMesa(const QString &mesa)
{
    liberaMesa(cCodDpto->caption().trimmed().toInt(), mesa);
}

void fKUZ::liberaMesa(int dpto, const QString &mesa)
{
    if (mesa.isEmpty())
        return;
    const Status libera = data::LiberaMesaPropia(dpto, mesa, terminal::cIDKuz);
    if (!libera.ok())
        qWarning("No se pudo liberar la mesa %s: %s", qPrintable(mesa), qPrintable(libera.error()));
}

void fKUZ::dejaMesa()
{
    liberaMesa(cMesa->caption());
    cMesa->setCaption(QString());
}

bool fKUZ::buscaMesa(const QString &mesa)
{
    // From the current row on; with no current row there is nothing to search.
    if (Data2->currentRow() < 0)
        return false;
    for (int fila = Data2->currentRow(); fila < Data2->rowCount(); ++fila) {
        if (Data2->value(fila, QStringLiteral("Mesa")).toString() == mesa) {
            Data2->moveTo(fila);
            return true;
        }
    }
    Data2->moveTo(Data2->rowCount());
    return false;
}

void fKUZ::releeMesasEn(const QString &mesa)
{
    if (!leeListaMesas())
        return;
    Data2->moveFirst();
    buscaMesa(mesa);
}

void fKUZ::LeeMesasInicio()
{
    auto lista = data::MesasAbiertas(cCodDpto->caption().trimmed().toInt());
    if (lista.ok())
        Data2->setRows(std::move(*lista));
    else
        qWarning("No se pudo leer la lista de mesas abiertas: %s", qPrintable(lista.error()));
    RefrescaLineas();
}

bool fKUZ::leeListaMesas()
{
    const QString mesa = cMesa->caption();
    bool ok = false;
    const int dpto = cCodDpto->caption().trimmed().toInt(&ok);
    if (!ok)
        return false;
    auto lista = data::MesasAbiertas(dpto);
    if (!lista.ok()) {
        terminal::recuperaConexion();
        return false;
    }
    Data2->setRows(std::move(*lista));
    if (cPanta->text().contains(u'*'))
        cPanta->clear();
    cMesa->setCaption(mesa);
    return true;
}

void fKUZ::ActualizaMesas()
{
    leeListaMesas();
}

void fKUZ::LeeMesas()
{
    if (!leeListaMesas())
        return;
    RefrescaLineas();
    if (!cMesa->caption().isEmpty()) {
        // Finding the table in use again moves the list onto it; the lines just read are its
        // lines already, so the move need not read them a second time.
        const QScopedValueRollback<bool> leidas(m_lineasLeidas, true);
        Data2->moveFirst();
        buscaMesa(cMesa->caption());
    }
}

void fKUZ::RefrescaLineas()
{
    const QString cero = data::textoTotal(Importe());
    lTotal->setText(cero);
    lTotalIva->setText(cero);
    bool ok = false;
    const int dpto = cCodDpto->caption().trimmed().toInt(&ok);
    if (cCodDpto->caption().isEmpty() || !ok)
        return;
    const QString mesa = cMesa->caption();
    if (!mesa.isEmpty()) {
        Data1->setSource(QStringLiteral("SELECT * FROM cTiraAbierta WHERE Departamento = ? AND "
                                        "Mesa = ? ORDER BY Secuencia"),
            { dpto, mesa });
        Data3->setSource(QStringLiteral("SELECT * FROM TiraAbierta WHERE Departamento = ? AND "
                                        "Mesa = ? ORDER BY Secuencia"),
            { dpto, mesa });
        dxDBGrid1->setVisible(true);
        botonesLinea(true);
    } else {
        dxDBGrid1->setVisible(false);
        botonesLinea(false);
    }
    if (!Data1->sql().isEmpty()) {
        const Status lineas = Data1->refresh();
        const Status filas = lineas.ok() ? Data3->refresh() : lineas;
        if (!filas.ok()) {
            // A lost connection is reopened, but never under a transaction another routine
            // owns; the totals stay at zero until the next reload.
            qWarning("No se pudieron leer las líneas de la mesa %s: %s", qPrintable(mesa),
                qPrintable(filas.error()));
            terminal::recuperaConexion();
            return;
        }
    }
    muestraTotalesLineas(dpto, mesa);
}

void fKUZ::botonesLinea(bool activos)
{
    bBorrar->setEnabled(activos);
    bArriba->setEnabled(activos);
    bAbajo->setEnabled(activos);
}

void fKUZ::muestraTotalesLineas(int dpto, const QString &mesa, std::optional<int> nuevasDesde)
{
    std::vector<data::LineaImporte> importes;
    if (!Data1->isEmpty() && !mesa.isEmpty()) {
        importes.reserve(size_t(Data1->rowCount()));
        // The columns found once, not by name on every line.
        const int iImporte = Data1->fieldIndex(QStringLiteral("Importe"));
        const int iUnidades = Data1->fieldIndex(QStringLiteral("Unidades"));
        for (int fila = 0; fila < Data1->rowCount(); ++fila) {
            const auto importe = Importe::fromVariant(Data1->valueAt(fila, iImporte), Importe());
            const QVariant unidades = Data1->valueAt(fila, iUnidades);
            importes.push_back({ unidades.isNull() ? 0.0 : unidades.toDouble(),
                importe.ok() ? *importe : Importe() });
        }
        Data1->moveLast();
        cComensales->setCaption(Data1->value(QStringLiteral("Comensales")).toString());
        botonesLinea(true);
    } else if (!Data1->isEmpty()) {
        botonesLinea(false);
        cComensales->setCaption(QString());
    } else {
        botonesLinea(false);
        if (!mesa.isEmpty() && !cPanta->text().isEmpty())
            cComensales->setCaption(QString::number(numeroInicial(cPanta->text())));
    }
    // The table's percentage discount shows in its total, shared over the lines that take it
    // as the charge and the bill share it; so does its club amount, as the charge takes it off.
    const auto descuento = [&](const char *columna) {
        return importes.empty()
            ? Importe()
            : Importe::fromVariant(Data1->value(0, QLatin1String(columna)), Importe())
                  .valueOr(Importe());
    };
    const Importe dto = descuento("Dto");
    const Importe club = descuento("DtoClub");
    const auto iva = data::DevuelveIva(dpto, false);
    if (dto > Importe() || !club.isZero()) {
        charging::LineasMesa fuente(terminal::ConexionBD(), dpto, mesa);
        const auto lineas = fuente.lineas();
        if (!lineas.ok()) {
            qWarning("No se pudo aplicar el descuento de la mesa %s: %s", qPrintable(mesa),
                qPrintable(lineas.error()));
        } else if (dto > Importe()) {
            // The percentage, then the club amount after it, as the charge takes them; only
            // their sum is shown, whatever kind the club amount comes off.
            const auto descontadas
                = charging::LineasDescontadas(*lineas, dto, { club, Importe() }, dpto);
            if (descontadas.ok())
                importes = { { 1.0,
                    std::accumulate(descontadas->begin(), descontadas->end(), Importe()) } };
            else
                qWarning("No se pudo aplicar el descuento de la mesa %s: %s", qPrintable(mesa),
                    qPrintable(descontadas.error()));
        } else if (iva.ok() && *iva > 1) {
            // Prices with VAT: the charge's own total, the club amount off before VAT.
            charging::DesgloseCobro d;
            data::ContextoVenta ctx;
            ctx.departamento = dpto;
            ctx.mesa = mesa;
            ctx.servicioHestrava = terminal::Param.lFormatoImpHestrava != QLatin1String("0");
            if (const Status st = charging::TotalesDesglose(d, ctx, *lineas); st.ok())
                importes = { { 1.0, d.total } };
            else
                qWarning("No se pudo aplicar el descuento de la mesa %s: %s", qPrintable(mesa),
                    qPrintable(st.error()));
        } else {
            // Prices without VAT: the net total the charge raises by VAT, the club amount off.
            Importe neto;
            for (const data::LineaImporte &l : importes)
                neto += l.importe.multiplica(l.unidades);
            importes = { { 1.0, neto - club } };
        }
    }
    const data::TotalesMesa totales = data::TotalesLineas(
        importes, iva.ok() ? *iva : 0.0, terminal::Param.lFormatoImpHestrava != QLatin1String("0"));
    lTotal->setText(totales.textoTotal);
    if (nuevasDesde)
        dxDBGrid1->keepRowsWhole(*nuevasDesde);
    else
        columnasEnteras();
    lTotalIva->setText(totales.textoTotalIva);
}

// ---- Table selection, covers and keypad ----

void fKUZ::conectaMesas()
{
    connect(bNuevaMesa, &TouchButton::activated, this, &fKUZ::bNuevaMesa_Click);
    connect(cMesa, &Label::clicked, this, &fKUZ::cMesa_Click);
    connect(lMesa, &Label::clicked, this, &fKUZ::cMesa_Click);
    connect(cMesa, &Label::changed, this, &fKUZ::cMesa_Change);
    connect(cComensales, &Label::clicked, this, &fKUZ::cComensales_Click);
    connect(Label2, &Label::clicked, this, &fKUZ::cComensales_Click);
    connect(bVerMesa, &TouchButton::activated, this, &fKUZ::bVerMesa_Click);
    connect(bTraspasoL, &TouchButton::activated, this, &fKUZ::bTraspasoL_Click);
    connect(Timer1, &FormTimer::timeout, this, &fKUZ::Timer1_Timer);
    // New rows put the cursor on the first one; that is not the waiter moving along the list,
    // and the rebuilds keep the table in use themselves.
    connect(Data2, &RecordSet::aboutToReload, this, [this] { m_recargandoMesas = true; });
    connect(Data2, &RecordSet::rowMoved, this, [this] {
        if (m_recargandoMesas) {
            m_recargandoMesas = false;
            return;
        }
        Data2_Reposition();
    });
    connect(dxDBGrid2, &BoundGrid::rowTapped, this, [this] { dxDBGrid2_Click(); });
    for (int i = 0; i <= bNum.ubound(); ++i) {
        if (TouchButton *tecla = bNum(i))
            connect(tecla, &TouchButton::activated, this, [this, i] { bNum_Click(i); });
    }
    connect(bSigno, &TouchButton::activated, this, &fKUZ::bSigno_Click);
}

bool fKUZ::codigoMesaValido(const QString &codigo)
{
    return common::CodigoMesaValido(codigo);
}

void fKUZ::listaMesasTodas()
{
    auto lista = data::MesasAbiertas(std::nullopt);
    if (!lista.ok()) {
        qWarning("No se pudo leer la lista de mesas abiertas: %s", qPrintable(lista.error()));
        terminal::recuperaConexion();
        return;
    }
    Data2->setRows(std::move(*lista));
    // The new rows start on the first one, another department's table maybe: the list marks the
    // table on screen (its department's row), or none, and nothing is taken by the move.
    const QScopedValueRollback<bool> posicionando(lPosicionandoMesa, true);
    const QString dpto = cCodDpto->caption().trimmed();
    const QString mesa = cMesa->caption();
    int fila = -1;
    for (int i = 0; !mesa.isEmpty() && i < Data2->rowCount(); ++i) {
        if (Data2->value(i, QStringLiteral("Mesa")).toString() == mesa
            && Data2->value(i, QStringLiteral("Departamento")).toString().trimmed() == dpto) {
            fila = i;
            break;
        }
    }
    Data2->moveTo(fila);
}

void fKUZ::bNuevaMesa_Click()
{
    const QString k = cPanta->text();
    const QString m = cMesa->caption();
    const QString w = cCamarero->caption();

    // One course at a time: the next line starts at the first.
    for (int i = 0; i <= bOrden.ubound(); ++i)
        bOrden(i)->setValue(i == 0);

    // A "*" makes the keypad a quantity, not a table code; a "," is refused either way.
    const bool cantidad = k.contains(u'*');
    if ((!cantidad || k.contains(u',')) && !codigoMesaValido(k))
        return;

    // Another table.
    if (!cantidad && !k.isEmpty() && k != m && !w.isEmpty()) {
        abreMesaTecleada(k, cCodDpto->caption().trimmed().toInt(), m);
        return;
    }

    const bool pantallaPropia = frm && frm->objectName() == QLatin1String("fKUZ");
    auto pideTarjeta = [this] {
        cCamarero->setCaption(QString());
        cCamareroNombre->setCaption(QString());
        auto *tarjeta = Forms::get<dialogs::FrmTarjCam>();
        tarjeta->frm = this;
        tarjeta->oControl = cCamarero;
        Modal::run(*tarjeta);
    };

    // Leaving the table; the keypad keeps a quantity for the next product.
    if (k.isEmpty() || cantidad) {
        if (k.isEmpty())
            lMesaRehusada = false; // no table asked for: the next booking may open a bar tab
        if (m.isEmpty()) {
            if (terminal::Param.lTarjetaCamareroVornisk != QLatin1String("0") && pantallaPropia)
                pideTarjeta();
            return;
        }
        dejaMesa();
        RefrescaLineas();
        if (terminal::Param.lLiberaCamarero != QLatin1String("0")) {
            cCamarero->setCaption(QString());
            cCamareroNombre->setCaption(QString());
        }
        if (terminal::Param.lTarjetaCamareroVornisk != QLatin1String("0") && pantallaPropia
            && cCamarero->caption().isEmpty())
            pideTarjeta();
        if (terminal::Param.lPlanoMesasActivo)
            Command6_Click();
        if (terminal::Param.NoDejarActivadoBtnTarifas != 0) {
            bTarifa(1)->setValue(false);
            bTarifa(2)->setValue(false);
        }
        return;
    }

    // The same table again, or no waiter yet. The search does not take the row it lands on:
    // the typed table is taken, or refused, once, below.
    lPosicionandoMesa = true;
    buscaMesa(k);
    lPosicionandoMesa = false;
    if (!Data2->isEmpty()) {
        ponMesaDejando(k, cCodDpto->caption().trimmed().toInt(), m);
        lPosicionandoMesa = true;
        buscaMesa(cMesa->caption());
        cPanta->clear();
        RefrescaLineas();
        lPosicionandoMesa = false;
    }
    cPanta->clear();
}

void fKUZ::cMesa_Click()
{
    // Here the keypad is a table code as typed, "*" and all.
    const QString k = cPanta->text();
    const QString m = cMesa->caption();
    if (terminal::Param.lBloqueaAperturaMesas == QLatin1String("1") || k == m
        || cCamarero->caption().isEmpty() || k.isEmpty()) {
        cPanta->clear();
        return;
    }
    if (!codigoMesaValido(k))
        return;
    abreMesaTecleada(k, cCodDpto->caption().trimmed().toInt(), m);
}

void fKUZ::abreMesaTecleada(const QString &k, int dptoDejado, const QString &dejada)
{
    lPosicionandoMesa = true;
    ponMesaDejando(k, dptoDejado, dejada); // the hold test may refuse it
    buscaMesa(cMesa->caption());
    // Not listed from here on: a new table, or one above; its covers are not known.
    if (Data2->eof())
        cComensales->setCaption(QString());
    cPanta->clear();
    RefrescaLineas();
    lPosicionandoMesa = false;
    if (cCamarero->caption().isEmpty())
        cCamarero_Click();
    cPanta->clear();
}

void fKUZ::ponMesaDejando(const QString &k, int dpto, const QString &dejada)
{
    m_dptoDejado = dpto;
    m_mesaDejada = dejada;
    cMesa->setCaption(k);
    // No change ran: still on that table, nothing was left.
    m_dptoDejado = 0;
    m_mesaDejada.clear();
}

void fKUZ::rehusaMesa()
{
    lMesaRehusada = true;
    // Nothing of the refused table, nor of the one left for it, stays on the screen under the
    // notice. Emptying the table runs the change again for no table.
    dejaMesa();
    RefrescaLineas();
    Modal::msgBox(QStringLiteral("Mesa Bloqueada por otro Usuario"), QStringLiteral("KUZ"),
        QMessageBox::Critical);
}

Result<std::optional<data::LineaInsertada>> fKUZ::reservaLinea(
    const data::LineaTira &linea, int secuencia, data::ListaReserva lista, data::PasoReserva *paso)
{
    auto r = data::ReservaLineaRetenida(
        terminal::ConexionBD(), linea, secuencia, lista, terminal::cIDKuz, paso);
    if (r.ok() && !r->has_value() && linea.mesa == cMesa->caption()) {
        rehusaMesa();
        RefrescaLineas();
    }
    return r;
}

Result<bool> fKUZ::escribeRetenida(
    int departamento, const QString &mesa, const std::function<Status()> &escribe)
{
    // A step of its own: a press's step opened before it goes first.
    if (m_pasoReserva)
        m_pasoReserva->deshaz();
    auto r = data::EscribeMesaRetenida(
        terminal::ConexionBD(), departamento, mesa, terminal::cIDKuz, escribe);
    if (r.ok() && !*r && mesa == cMesa->caption()) {
        rehusaMesa();
        RefrescaLineas();
    }
    return r;
}

bool fKUZ::tomaMesaLista(const QString &dpto, const QString &mesa)
{
    if (mesa == cMesa->caption() && dpto == cCodDpto->caption().trimmed())
        return true;
    if (mesa.isEmpty()) {
        liberaMesa(cMesa->caption());
        return true;
    }
    if (!data::BloqueaMesa(
            dpto.toInt(), mesa, { cCodDpto->caption().trimmed().toInt(), cMesa->caption() })) {
        m_mesaTomada = dpto + u'|' + mesa;
        return true;
    }
    lMesaRehusada = true;
    // The list is back on the table in use before the notice shows.
    {
        const QScopedValueRollback<bool> dentro(m_reposicionando, true);
        Data2->moveFirst();
        buscaMesa(cMesa->caption());
    }
    Modal::msgBox(QStringLiteral("Mesa Bloqueada por otro Usuario"), QStringLiteral("KUZ"),
        QMessageBox::Critical);
    m_toqueRehusado = true;
    return false;
}

void fKUZ::cMesa_Change()
{
    const QString mesa = cMesa->caption();
    const bool tomada
        = std::exchange(m_mesaTomada, QString()) == cCodDpto->caption().trimmed() + u'|' + mesa;
    // A typed number or the floor plan leaves its table in the step that tests the next one; a
    // refused table leaves the screen with none, so the one left goes either way.
    const data::MesaDejada deja { std::exchange(m_dptoDejado, 0),
        std::exchange(m_mesaDejada, QString()), true };
    if (!mesa.isEmpty() && !tomada) {
        if (data::BloqueaMesa(cCodDpto->caption().trimmed().toInt(), mesa, deja)) {
            rehusaMesa();
            return;
        }
    } else {
        liberaMesa(deja.departamento, deja.mesa);
    }
    if (!mesa.isEmpty())
        lMesaRehusada = false;
    // Each table starts with no person and the first course, whatever the last one left.
    nPosPlato->setCaption(QStringLiteral("0"));
    for (int i = 0; i <= bOrden.ubound(); ++i)
        bOrden(i)->setValue(i == 0);
    if (mesa.isEmpty()) {
        bAbajo->setEnabled(false);
        bArriba->setEnabled(false);
        bBorrar->setEnabled(false);
        cComensales->setCaption(QString());
    }
}

void fKUZ::ActualizaComensales()
{
    const QString mesa = cMesa->caption();
    bool ok = false;
    const int comensales = cComensales->caption().trimmed().toInt(&ok);
    // One statement for every line of the table; a table without lines has nothing to keep.
    if (mesa.isEmpty() || !ok)
        return;
    const Status guarda
        = data::ActualizaComensales(cCodDpto->caption().trimmed().toInt(), mesa, comensales);
    if (!guarda.ok()) {
        qWarning("%s", qPrintable(guarda.error()));
        terminal::recuperaConexion();
        Modal::msgBox(QStringLiteral("No se han podido guardar los comensales de la mesa."),
            QStringLiteral("KUZ"), QMessageBox::Critical);
        return;
    }
    if (!Data3->sql().isEmpty())
        Data3->refresh();
}

void fKUZ::cComensales_Click()
{
    const QString k = cPanta->text();
    if (!k.isEmpty() && k != cComensales->caption()) {
        // The digits it starts with ("007" is 7); none, or more than a number holds, is no
        // number of covers.
        qsizetype cifras = 0;
        while (cifras < k.size() && k.at(cifras).isDigit())
            ++cifras;
        bool ok = false;
        const int comensales = k.left(cifras).toInt(&ok);
        if (!ok) {
            common::MuestraAviso(QStringLiteral("Número de comensales no válido"),
                QStringLiteral("Comensales"), QStringLiteral("Falso"));
            cPanta->clear();
            return;
        }
        lPosicionandoMesa = true;
        if (comensales >= data::LeeMaxPaxMesa()) {
            const int respuesta = Modal::msgBox(
                QStringLiteral("Has puesto ") + k + QStringLiteral(" Comensales!. ¿Esta Seguro? "),
                QStringLiteral("KUZ"), QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No);
            if (respuesta != QMessageBox::Yes) {
                cPanta->clear();
                lPosicionandoMesa = false;
                return;
            }
        }
        cComensales->setCaption(QString::number(comensales));
        ActualizaComensales();
        const QString mesa = cMesa->caption();
        LeeMesas();
        if (!mesa.isEmpty()) {
            buscaMesa(mesa);
            listaMesasTodas();
        }
        lPosicionandoMesa = false;
    } else {
        auto *teclado = Forms::get<dialogs::frmNum>();
        teclado->frm = this;
        teclado->oControl = cComensales;
        teclado->setWindowTitle(QStringLiteral("INTRODUCE COMENSALES"));
        Modal::run(*teclado);
    }

    // Service charged per cover follows the covers.
    const int dpto = cCodDpto->caption().trimmed().toInt();
    const auto servicio = data::AnadeServicioDpto(dpto);
    const auto porcentaje = data::ServicioPorcentajeDpto(dpto);
    if (servicio.ok() && *servicio && porcentaje.ok() && !*porcentaje) {
        if (cComensales->caption().isEmpty())
            cComensales->setCaption(QStringLiteral("1"));
        if (cMesa->caption().isEmpty())
            Modal::msgBox(QStringLiteral("Debes introducir nº de Mesa"), QStringLiteral("KUZ"),
                QMessageBox::Critical);
        else
            anadeServicio(Importe());
    }
    cPanta->clear();
}

void fKUZ::bVerMesa_Click()
{
    if (cMesa->caption().isEmpty() || Data2->isEmpty() || Data3->isEmpty())
        return;
    frmMesa mesa;
    mesa.frm = this;
    Modal::run(mesa);
    LeeMesas();
}

void fKUZ::bTraspasoL_Click()
{
    const auto bloqueo = data::TieneBloqueoTraspasoLineas(cCamarero->caption().trimmed().toInt());
    if (!bloqueo.ok())
        qWarning(
            "No se pudo leer el permiso de traspaso de líneas: %s", qPrintable(bloqueo.error()));
    // A right that cannot be read is not granted.
    if (!bloqueo.ok() || *bloqueo) {
        common::MuestraAviso(QStringLiteral("Usuario no autorizado..."), QStringLiteral("Error"),
            QStringLiteral("Falso"));
        return;
    }
    if (cMesa->caption().isEmpty())
        return;
    if (terminal::activo(terminal::Param.lTrasLin)) {
        frmTrp traspaso;
        traspaso.frm = this;
        Modal::run(traspaso);
        LeeMesas();
        return;
    }
    if (Data1->isEmpty())
        return;
    const QString mesa = cMesa->caption();
    Forms::unload<frmTrLin>();
    auto *dialogo = Forms::get<frmTrLin>();
    dialogo->frm = this;
    dialogo->cCodDpto2->setCaption(cCodDpto->caption());
    dialogo->cDepartamento2->setCaption(cDpto->caption());
    Modal::run(*dialogo);
    Forms::unload<frmTrLin>();
    LeeMesas();
    buscaMesa(mesa);
    listaMesasTodas();
}

void fKUZ::Timer1_Timer()
{
    // Only while no table is in use: a waiter at work is never disturbed.
    if (terminal::Param.lTimerActualizaMesas != QLatin1String("0") && cMesa->caption().isEmpty())
        ActualizaMesas();
}

void fKUZ::Data2_Reposition()
{
    m_toqueRehusado = false;
    if (lPosicionandoMesa || m_reposicionando || cComensales->caption().isEmpty())
        return;
    if (Data2->eof()) {
        bArribaM->setEnabled(false);
        bAbajoM->setEnabled(false);
        RefrescaLineas();
        return;
    }
    if (Data2->bof()) {
        const QScopedValueRollback<bool> dentro(m_reposicionando, true);
        Data2->moveFirst();
    }
    // Read before either change runs: a new department reads its own list.
    const QString dpto = Data2->value(QStringLiteral("Departamento")).toString();
    const QString mesa = Data2->value(QStringLiteral("Mesa")).toString();
    const bool mismaMesa = mesa == cMesa->caption() && dpto == cCodDpto->caption().trimmed();
    // The row's table is held before the screen shows anything of it.
    // Moving off the table in use lets it go, as a pick does: a table passed on the way must
    // not stay held.
    if (!mismaMesa && !tomaMesaLista(dpto, mesa))
        return;
    // A row of another department (the list of every department) brings its department.
    cCodDpto->setCaption(dpto);
    cMesa->setCaption(mesa);
    m_mesaTomada.clear();
    bArribaM->setEnabled(true);
    bAbajoM->setEnabled(true);
    bVerMesa->setEnabled(true);
    if (!m_lineasLeidas || !mismaMesa)
        RefrescaLineas();
}

void fKUZ::dxDBGrid2_Click()
{
    // The row move of this tap refused its table, told once, and kept the table in use.
    if (std::exchange(m_toqueRehusado, false))
        return;
    if (cCamarero->caption().isEmpty()) {
        if (terminal::Param.lTarjetaCamareroVornisk == QLatin1String("0")) {
            auto *picker = Forms::get<dialogs::frmIntroCam>();
            picker->frm = this;
            picker->oControl = cCamarero;
            Modal::run(*picker);
        }
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto normal = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    if (Data2->currentRow() < 0)
        return;
    const QString k = cPanta->text();
    if (!k.isEmpty()) {
        // The table typed on the keypad, listed or not, taken or refused once, after the search.
        lPosicionandoMesa = true;
        buscaMesa(k);
        ponMesaDejando(k, cCodDpto->caption().trimmed().toInt(), cMesa->caption());
        buscaMesa(cMesa->caption());
        listaMesasTodas();
        cPanta->clear();
        RefrescaLineas();
        lPosicionandoMesa = false;
        return;
    }
    lPosicionandoMesa = false;
    const QString fila = Data2->value(QStringLiteral("Mesa")).toString();
    const QString m = cMesa->caption();
    if (fila != m && !tomaMesaLista(cCodDpto->caption().trimmed(), fila)) {
        m_toqueRehusado = false;
        return;
    }
    cComensales->setCaption(Data2->value(QStringLiteral("Comensales")).toString());
    cMesa->setCaption(fila);
    m_mesaTomada.clear();
    RefrescaLineas();
}

void fKUZ::bNum_Click(int indice)
{
    if (indice >= 0 && indice <= 9) {
        cPanta->setText(cPanta->text() + QString::number(indice));
    } else if (indice == 12) {
        cPanta->setText(cPanta->text() + QLatin1Char(','));
    } else if (indice == 10) {
        cPanta->clear();
    } else if (indice == 13) {
        if (terminal::Param.lTrabajaBarra == QLatin1String("0")) {
            cPanta->setText(cPanta->text() + QLatin1Char('B'));
            return;
        }
        // At the bar a code may hold letters: the touch keyboard edits the display.
        auto *teclado = Forms::get<dialogs::frmTeclado>();
        teclado->frm = this;
        teclado->oControl = cPanta;
        Modal::run(*teclado);
    }
}

void fKUZ::bSigno_Click()
{
    const QString camarero = cCamarero->caption();
    if (camarero.isEmpty())
        return;
    const auto bloqueado = data::TienePermisoAnular(camarero.toInt(), cCodDpto->caption().toInt());
    if (!bloqueado.ok() || *bloqueado) {
        if (bloqueado.ok())
            common::MuestraAviso(QStringLiteral("Opción No Disponible"),
                QStringLiteral("Falta de privilegios"), QStringLiteral("Falso"));
        return;
    }
    const QString texto = cPanta->text();
    if (texto.isEmpty())
        return;
    cPanta->setText(texto.startsWith(u'-') ? texto.mid(1) : u'-' + texto);
}

} // namespace kuz::sales

namespace kuz::sales {

void fKUZ::bBorrar_Click()
{
    QCoreApplication::processEvents();
    if (Data2->isEmpty() || Data2->currentRow() < 0 || Data2->currentRow() >= Data2->rowCount()) {
        for (QWidget *b : { static_cast<QWidget *>(bBorrar), static_cast<QWidget *>(bArriba),
                 static_cast<QWidget *>(bAbajo), static_cast<QWidget *>(bArribaM),
                 static_cast<QWidget *>(bAbajoM) })
            b->setEnabled(false);
        LeeMesas();
        QCoreApplication::processEvents();
        return;
    }
    platform::Forms::unload<frmBorra>();
    auto *dialogo = platform::Forms::get<frmBorra>();
    dialogo->frm = this;
    if (Data2->value(QStringLiteral("Edo")).toString().trimmed() == u"Pendiente") {
        cPass->setCaption(QString());
        bool ok = false;
        const int camarero = cCamarero->caption().trimmed().toInt(&ok);
        const auto admin = ok
            ? data::EsAdministrador(camarero, cCodDpto->caption().trimmed().toInt())
            : platform::Result<bool>(false);
        if (!admin.ok() || !*admin) {
            platform::Forms::unload<frmBorra>();
            common::MuestraAviso(QStringLiteral("Usuario no autorizado..."),
                QStringLiteral("Error"), QStringLiteral("Falso"));
            return;
        }
        dialogo->setWindowTitle(dialogo->windowTitle() + QStringLiteral(" (Mesa Pendiente)"));
    }
    platform::Modal::run(*dialogo);
    platform::Forms::unload<frmBorra>();

    const QString mesa = cMesa->caption();
    LeeMesas();
    if (!mesa.isEmpty()) {
        int fila = 0;
        for (; fila < Data2->rowCount(); ++fila)
            if (Data2->value(fila, QStringLiteral("Mesa")).toString() == mesa)
                break;
        Data2->moveTo(fila);
    }
    QCoreApplication::processEvents();
}

} // namespace kuz::sales
