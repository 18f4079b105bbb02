#pragma once

// The page bill's sections over a state the test fills in: the department's payment methods
// and a profile whose size codes show in the bytes (SeccionPreticketTest), a few products, the
// table's lines as rows of table 7, and a recording page in the header's font (9 points).
#include "SeccionFixture.h"
#include "printing/bill/PreticketNuevoEstado.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/ImprimeTexto.h"

#include <QStringList>

#include <cmath>
#include <memory>

namespace kuz::test {

struct LineaCuenta
{
    int codigo = 10;
    const char *importe = "10.00"; // nullptr: no price
    double unidades = 1;
    const char *desc = nullptr;
    const char *tipoCargo = "A";
    int noAplicaDto = 0;
    int orden = 0;
};

class PaginaCuentaTest : public SeccionPreticketTest
{
protected:
    void SetUp() override
    {
        SeccionPreticketTest::SetUp();
        if (IsSkipped())
            return;
        printing::nMargenIzquierdo = 0;
        printing::nMargenSuperior = 0;
        terminal::lIdiomaActual = 1;
        terminal::lLeeDeTemporal = false;
        terminal::cHabitacionAllInc.clear();
        terminal::Param.lTamañoLineaLaser = 5;
        terminal::Param.lPonOrdenPlatosxArticulo = 0;
        terminal::Param.lPrecioInvitacionCero = QStringLiteral("0");
        for (QString *flag : { &terminal::Param.lImpH5000, &terminal::Param.lNoImprimirPrecio0,
                 &terminal::Param.lBotonInvi })
            *flag = QStringLiteral("0");
        sql(QStringLiteral(
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, NoImprimir, "
            "ResaltaTicket, PrecioLibre, PrecioCoste) VALUES "
            "(1, 10, 'Caña', 0, 0, 0, 0, 0), (1, 11, 'Servicio de mesa', 0, 1, 0, 0, 0), "
            "(1, 12, 'Paella valenciana para dos personas', 0, 0, 0, 0, 4.5), "
            "(1, 13, 'Vino de la casa', 1, 0, 0, 1, 0);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, NoImprimir, "
            "ResaltaTicket, PrecioLibre, PrecioCoste, Por_Comida, Por_Bebida) VALUES "
            "(1, 14, 'Menú del día', 2, 0, 0, 0, 1.25, 60, 40);"));
    }
    void TearDown() override
    {
        printing::ReiniciaImpresionPagina();
        SeccionPreticketTest::TearDown();
    }

    // Table 7's lines, booked after those already there.
    void lineasMesa(std::initializer_list<LineaCuenta> ls)
    {
        for (const LineaCuenta &l : ls) {
            auto r = db().exec(
                QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Categoria, Codigo, Unidades, Importe, Edo, N_Tiquet, Albaran, "
                               "Camarero, \"Desc\", TipoCargo, NoAplicaDto, Orden) VALUES (1, "
                               "'7', ?, 1, ?, ?, ?, 'Abierta', 0, 0, 3, ?, ?, ?, ?)"),
                { ++m_secuencia, l.codigo, l.unidades,
                    l.importe ? QVariant(QString::fromLatin1(l.importe)) : QVariant(),
                    l.desc ? QVariant(QString::fromUtf8(l.desc))
                           : QVariant(QMetaType(QMetaType::QString)),
                    QString::fromLatin1(l.tipoCargo), l.noAplicaDto, l.orden });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }

    // The state as the run hands it to the sections, table 7 read from its lines.
    printing::bill::EstadoPreticketNuevo estado(double factor, bool ordenPlatos = false)
    {
        printing::bill::EstadoPreticketNuevo e;
        e.IdDepartamento = 1;
        e.Mesa = QStringLiteral("7");
        e.venta.codDpto = 1;
        e.venta.total = *platform::Importe::fromText(QStringLiteral("10"));
        e.origen = printing::bill::Llamador::Otro;
        e.nFactorIva = factor;
        e.cMonedaDpto = QStringLiteral("EUR");
        printing::bill::OrigenPreticket o;
        o.departamento = 1;
        o.mesa = e.Mesa;
        o.ordenPlatos = ordenPlatos;
        auto l = printing::bill::LeeLineasPreticket(db(), o);
        EXPECT_TRUE(l.ok()) << l.error().toStdString();
        if (l.ok())
            e.lineas = std::move(*l);
        if (!e.lineas.filas.empty()) {
            const QSqlRecord &f = e.primera();
            e.nDtoClub = *platform::Importe::fromVariant(f.value("DtoClub"), {});
            e.nDto = f.value("Dto").toDouble();
        }
        pagina = std::make_unique<printing::RegistroPagina>();
        printing::FuentePagina fuente;
        fuente.tamano = 9;
        pagina->setFuente(fuente);
        e.pagina = pagina.get();
        return e;
    }

    // What the page got, a line of the page per entry: each text as "text@x" ("text@6.4TD"
    // for a text ending at x), "**text**" when bold, "{11}" after it when not at 9 points; a
    // rule as "----".
    QStringList hoja() const
    {
        struct Pieza
        {
            double y;
            int orden;
            QString texto;
        };
        std::vector<Pieza> piezas;
        int n = 0;
        for (const auto &t : pagina->textos()) {
            const bool td = t.alineacion == QLatin1String("TD");
            const double x = std::round((td ? t.x + t.ancho : t.x) * 100) / 100;
            QString s = t.fuente.negrita ? QStringLiteral("**%1**").arg(t.texto) : t.texto;
            s += u'@' + QString::number(x) + (td ? QStringLiteral("TD") : QString());
            if (t.fuente.tamano != 9)
                s += QStringLiteral("{%1}").arg(t.fuente.tamano);
            piezas.push_back({ t.y, n++, s });
        }
        for (const auto &r : pagina->reglas())
            piezas.push_back({ r.y1, n++, QStringLiteral("----") });
        std::stable_sort(piezas.begin(), piezas.end(), [](const Pieza &a, const Pieza &b) {
            return a.y < b.y - 1e-9 || (std::abs(a.y - b.y) < 1e-9 && a.orden < b.orden);
        });
        QStringList out;
        double y = -1;
        for (const Pieza &p : piezas) {
            if (!out.isEmpty() && std::abs(p.y - y) < 1e-9 && p.texto != u"----"
                && !out.back().endsWith(u"----"))
                out.back() += QStringLiteral(" | ") + p.texto;
            else
                out << p.texto;
            y = p.y;
        }
        return out;
    }

    // A page's lines as gtest shows them in a failure.
    static std::vector<std::string> ver(const QStringList &lineas)
    {
        std::vector<std::string> out;
        for (const QString &l : lineas)
            out.push_back(l.toStdString());
        return out;
    }

    std::unique_ptr<printing::RegistroPagina> pagina;

private:
    int m_secuencia = 0; // booking order across calls
};

inline platform::Importe imp(const char *texto)
{
    return *platform::Importe::fromText(QString::fromLatin1(texto));
}

} // namespace kuz::test
