#pragma once

// The demo site with products of every kind and closed tickets written as the charge stores
// them, and the closing reports read back as printed: what the tests of a day's reports share.
#include "closing/CierreXZ.h"
#include "closing/RecorridoListado.h"
#include "closing/SitioCierre.h"
#include "data/lookups/Departamentos.h"
#include "hotel/EnlaceHotel.h"
#include "support/Importes.h"
#include "support/Impresion.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>
#include <vector>

namespace kuz::test::dia {

// Products of the demo's family 1 by their kind: a dish, a water, a 70/30 set menu, a service.
constexpr int kPlato = 9001, kAgua = 9002, kMenu = 9003, kServicio = 9004;
// The demo's split article, "Parte de cuenta" (other).
constexpr int kFamiliaParte = 9, kParte = 990;

struct Linea
{
    int codigo;
    double unidades;
    const char *bruto; // each unit as priced: with VAT, or without it where prices are net
    int familia = 1;
    const char *desc = "";
    int camarero = 1;
};
struct Pago
{
    int forma;
    const char *bruto; // with VAT
};

// A report's rows by their first word, the rest of each in its words.
inline std::map<QString, QStringList> filasDe(const QByteArray &job)
{
    std::map<QString, QStringList> filas;
    for (QString l : lineasJob(job)) {
        l.remove(QRegularExpression(QStringLiteral("<ESC>!(<1>|!)|<0>")));
        QStringList palabras = l.split(u' ', Qt::SkipEmptyParts);
        if (palabras.isEmpty() || filas.contains(palabras.first()))
            continue;
        const QString clave = palabras.takeFirst();
        filas[clave] = palabras;
    }
    return filas;
}

// The day column of a report's row.
inline QString dia(const std::map<QString, QStringList> &filas, const char *fila)
{
    const auto f = filas.find(QString::fromUtf8(fila));
    return f == filas.end() || f->second.isEmpty() ? QString() : f->second.last();
}

// Food + drink + other, as printed, against "Totales".
inline void sumanTotales(const std::map<QString, QStringList> &filas)
{
    platform::Importe suma;
    for (const char *fila : { "Comida", "Bebida", "Otros" }) {
        auto v = platform::Importe::fromText(dia(filas, fila).replace(u',', u'.'));
        ASSERT_TRUE(v.ok()) << fila;
        suma += *v;
    }
    EXPECT_EQ(suma.toString(2).replace(u'.', u','), dia(filas, "Totales"));
}

class SitioDia : public SitioCierre
{
protected:
    void SetUp() override
    {
        m_param = terminal::Param;
        SitioCierre::SetUp();
        if (IsSkipped())
            return;
        sql(QStringLiteral(
            "DELETE FROM Tira; UPDATE Departamentos SET nCopiasZ = 0; INSERT INTO Productos "
            "(IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, Por_Bebida, Por_Otros) "
            "VALUES (1, 9001, 'Entrecot', 0, 0, 0, 0), (1, 9002, 'Agua', 1, 0, 0, 0), (1, 9003, "
            "'Menú', 2, 70, 30, 0), (1, 9004, 'Servicio', 3, 0, 0, 0)"));
    }
    void TearDown() override
    {
        hotel::ReiniciaEnlaceHotel();
        SitioCierre::TearDown();
        terminal::Param = m_param;
    }

    // A closed ticket of `dpto` as the charge stores it: the lines as priced, each slot net of
    // the department's VAT to four decimals and as typed, the slots after them at 0. No slot:
    // the lines are paid by their own form, cash.
    void tiquet(int dpto, int numero, const std::vector<Linea> &lineas,
        const std::vector<Pago> &pagos, const QString &mesa = QString(), int dto = 0,
        const QString &turno = QStringLiteral("Mañana"))
    {
        const double f = data::DevuelveIva(dpto, false).valueOr(1.1);
        const double divisor = f > 1 ? f : 1 + f;
        QVariantList fijos;
        QStringList columnas;
        for (size_t n = 0; n < 5; ++n) {
            columnas << QStringLiteral("Fp%1, Imp%1, Imp%1Iva").arg(n);
            if (n < pagos.size()) {
                const platform::Importe bruto = eur(pagos[n].bruto);
                fijos << pagos[n].forma << bruto.divide(divisor).toVariant() << bruto.toVariant();
            } else if (!pagos.empty()) {
                // The charge leaves the slots after the last at 0.
                const QVariant cero = platform::Importe().toVariant();
                fijos << QVariant() << cero << cero;
            } else {
                fijos << QVariant() << QVariant() << QVariant();
            }
        }
        int secuencia = 0;
        for (const Linea &l : lineas) {
            QVariantList v { dpto, numero, ++secuencia, l.familia, l.codigo, l.unidades,
                eur(l.bruto).toVariant(), QString::fromUtf8(l.desc), mesa, dto, l.camarero };
            v << fijos << turno;
            auto r = db().exec(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, "
                                              "Secuencia, Categoria, Codigo, Unidades, Importe, "
                                              "\"Desc\", Mesa, Dto, Camarero, %1, FormadePago, "
                                              "Turno, Fecha, Hora, Comensales, IDKUZ, "
                                              "CargoAFront, TieneSociedad, Reserva) VALUES (?, "
                                              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, %2, 1, ?, "
                                              "'2026-12-18', '13:05:00', 1, '1', 0, 0, '')")
                                   .arg(columnas.join(QStringLiteral(", ")),
                                       QStringList(15, QStringLiteral("?")).join(u',')),
                v);
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }

    // The reports of a closing as printed, one per job.
    std::vector<std::map<QString, QStringList>> informes(const closing::PeticionCierre &p)
    {
        const QDir cola(carpeta.path() + QStringLiteral("/Impresora Tickets"));
        for (const QString &f : cola.entryList(QDir::Files))
            QFile::remove(cola.filePath(f));
        EXPECT_EQ(closing::ejecutaCierre(db(), p, entorno), closing::FinCierre::Hecho)
            << vistos.join(u'\n').toStdString();
        std::vector<std::map<QString, QStringList>> r;
        for (const QByteArray &t : trabajosEnCola(cola.path()))
            r.push_back(filasDe(t));
        return r;
    }
    // The report of a closing of department `dpto` (all of them with `todos`), as printed.
    std::map<QString, QStringList> cierre(int dpto, bool z = false, bool todos = false)
    {
        closing::PeticionCierre p = peticion(z, todos);
        p.departamento = dpto;
        const auto r = informes(p);
        EXPECT_EQ(r.size(), 1u);
        return r.empty() ? std::map<QString, QStringList>() : r[0];
    }

private:
    terminal::TerminalParams m_param;
};

// The listings of past closings over every day (`sumado`: the summed one, under key 0; else one
// per department), as their report blocks receive them.
inline std::map<int, std::pair<closing::DatosDpto, closing::TotalesCierre>> listadosCerrados(
    platform::Db &db, bool sumado)
{
    closing::PeticionListadoCierre rango;
    rango.desde = QDate(2000, 1, 1);
    rango.hasta = QDate(2100, 1, 1);
    std::map<int, std::pair<closing::DatosDpto, closing::TotalesCierre>> listado;
    closing::PasoListado paso;
    paso.sumado = sumado;
    paso.fin = [&](const closing::DatosDpto &d, const closing::TotalesCierre &t) {
        listado[sumado ? 0 : d.departamento] = { d, t };
        return platform::Status();
    };
    const auto leidas = closing::recorreListado(db, rango, paso);
    EXPECT_TRUE(leidas.ok()) << leidas.error().toStdString();
    return listado;
}

} // namespace kuz::test::dia
