// The sales screen's open tables and the table in use: the open-tables list and its refresh,
// the lines of the table in use, the hold, the covers and the keypad.
#include "sales/fKUZ.h"

#include "data/lookups/Departamentos.h"
#include "data/mesas/Mesas.h"
#include "platform/core/Importe.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

namespace kuz::sales {

using namespace platform;

namespace {

QString importeVisible(Importe i)
{
    return i.toString(2, true);
}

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
    const Status libera = data::LiberaMesa(cCodDpto->caption().trimmed().toInt(), mesa);
    if (!libera.ok())
        qWarning("No se pudo liberar la mesa %s: %s", qPrintable(mesa), qPrintable(libera.error()));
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

void fKUZ::LeeMesasInicio()
{
    auto lista = data::MesasAbiertas(cCodDpto->caption().trimmed().toInt());
    if (lista.ok())
        Data2->setRows(std::move(*lista));
    else
        qWarning("No se pudo leer la lista de mesas abiertas: %s", qPrintable(lista.error()));
    RefrescaLineas();
}

void fKUZ::ActualizaMesas()
{
    const QString mesa = cMesa->caption();
    bool ok = false;
    const int dpto = cCodDpto->caption().trimmed().toInt(&ok);
    if (!ok)
        return;
    auto lista = data::MesasAbiertas(dpto);
    if (!lista.ok()) {
        recuperaConexion();
        return;
    }
    Data2->setRows(std::move(*lista));
    if (cPanta->text().contains(u'*'))
        cPanta->clear();
    cMesa->setCaption(mesa);
}

void fKUZ::LeeMesas()
{
    const QString mesa = cMesa->caption();
    bool ok = false;
    const int dpto = cCodDpto->caption().trimmed().toInt(&ok);
    if (!ok)
        return;
    auto lista = data::MesasAbiertas(dpto);
    if (!lista.ok()) {
        recuperaConexion();
        return;
    }
    Data2->setRows(std::move(*lista));
    if (cPanta->text().contains(u'*'))
        cPanta->clear();
    cMesa->setCaption(mesa);
    RefrescaLineas();
    if (!cMesa->caption().isEmpty()) {
        Data2->moveFirst();
        buscaMesa(cMesa->caption());
    }
}

void fKUZ::RefrescaLineas()
{
    const QString cero = importeVisible(Importe());
    lTotal->setText(cero);
    lTotalIva->setText(cero);
    bool ok = false;
    const int dpto = cCodDpto->caption().trimmed().toInt(&ok);
    if (cCodDpto->caption().isEmpty() || !ok)
        return;
    const QString mesa = cMesa->caption();
    auto botonesLinea = [this](bool activos) {
        bBorrar->setEnabled(activos);
        bArriba->setEnabled(activos);
        bAbajo->setEnabled(activos);
    };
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
        const Status filas = Data3->refresh();
        if (!lineas.ok() || !filas.ok()) {
            qWarning("No se pudieron leer las líneas de la mesa %s: %s", qPrintable(mesa),
                qPrintable(lineas.ok() ? filas.error() : lineas.error()));
            recuperaConexion();
        }
    }
    Importe total;
    if (!Data1->isEmpty() && !mesa.isEmpty()) {
        for (int fila = 0; fila < Data1->rowCount(); ++fila) {
            const auto importe = Importe::fromVariant(Data1->value(fila, QStringLiteral("Importe")),
                Importe());
            if (!importe.ok())
                continue;
            const QVariant unidades = Data1->value(fila, QStringLiteral("Unidades"));
            total += importe->multiplica(unidades.isNull() ? 0.0 : unidades.toDouble());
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
    lTotal->setText(importeVisible(total));
    const auto iva = data::DevuelveIva(dpto, false);
    const double f = iva.ok() ? *iva : 0.0;
    if (f > 1) {
        lTotalIva->setText(importeVisible(total));
    } else {
        const Importe conIva = total + total.multiplica(f);
        lTotalIva->setText(Param.lFormatoImpHestrava != QLatin1String("0")
                ? conIva.toString(0)
                : importeVisible(conIva));
    }
}

// ---- Filled in with the table selection ----

void fKUZ::conectaMesas() { }
void fKUZ::bNuevaMesa_Click() { }
void fKUZ::cMesa_Click() { }
void fKUZ::ActualizaComensales() { }
void fKUZ::cComensales_Click() { }
void fKUZ::bVerMesa_Click() { }
void fKUZ::bTraspasoL_Click() { }
void fKUZ::Timer1_Timer() { }
void fKUZ::Data2_Reposition() { }
void fKUZ::dxDBGrid2_Click() { }
void fKUZ::bNum_Click(int) { }

} // namespace kuz::sales
