// The grouped and the one-colour kitchen tickets: one job file per kitchen slot, their bytes per
// file and layout, the routing of each row, and the send (claims, copies, buzzer, pending).
#include "printing/cocina/VariantesComanda.h"

#include "data/tira/ReclamaLineas.h"
#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/ColaComandas.h"
#include "printing/cocina/EnvioCocina.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/PuertoCerrado.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using kuz::test::operator""_b;
using kuz::test::kReintentar;

// Its own namespace: the test files of the area build as one unit.
namespace variantes_comanda {
namespace {

const QByteArray R1 = "\x1b\x72\x01"_b; // red
const QByteArray R0 = "\x1b\x72\x00"_b; // black
const QByteArray N0 = "\x1b\x21\x00"_b; // normal
const QByteArray A = "\x1b\x21\x18"_b; // emphasised, double height
const QByteArray W = "\x1b\x21\x28"_b; // emphasised, double width
const QByteArray G = "\x1b\x21\x3b"_b; // large
const QByteArray kCut = "\x1d\x56\x42\x00"_b;
const QByteArray kIgual(33, '=');
const QByteArray kGuion(33, '-');

constexpr VarianteComanda kUnColor = VarianteComanda::UnColor;
constexpr VarianteComanda kAgrupada = VarianteComanda::Agrupada;

CabeceraComanda cabecera()
{
    CabeceraComanda c;
    c.departamento = QStringLiteral("Restaurante");
    c.momento = QDateTime(QDate(2028, 2, 29), QTime(23, 59, 58));
    c.camarero = QStringLiteral("Ana");
    c.mesa = QStringLiteral("14");
    c.comensales = QStringLiteral("3");
    return c;
}

// Default and kitchen printers "Sala" (Impresora2), "Cocina", "Postres", "Barra", "Horno";
// all-items printers "T7", "T8", "T9".
ImpresorasComanda impresoras()
{
    ImpresorasComanda imp;
    imp.predeterminada = QStringLiteral("Sala");
    imp.cocina = { QStringLiteral("Sala"), QStringLiteral("Cocina"), QStringLiteral("Postres"),
        QStringLiteral("Barra"), QStringLiteral("Horno") };
    imp.todo = { QStringLiteral("T7"), QStringLiteral("T8"), QStringLiteral("T9") };
    return imp;
}

FilaVariante fila(std::initializer_list<const char *> propias, double unidades = 1, int orden = 1)
{
    FilaVariante f;
    f.imprimeCocina = true;
    f.impreso = false;
    f.descCatalogo = f.descCocina = QStringLiteral("Tarta");
    f.unidades = unidades;
    f.orden = orden;
    size_t i = 0;
    for (const char *p : propias)
        f.impresoras[i++] = QString::fromUtf8(p);
    return f;
}

FicherosVariante compone(VarianteComanda v, const std::vector<FilaVariante> &filas,
    const OpcionesVariante &o = {}, const ImpresorasComanda &imp = impresoras())
{
    return ComponeComandaVariante(v, cabecera(), imp, filas, o);
}

QList<QByteArray> lineas(const QByteArray &bytes)
{
    QList<QByteArray> out = bytes.split('\n');
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    for (QByteArray &l : out) {
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
    }
    return out;
}

// The lines between the header's rule and the footer's.
QList<QByteArray> cuerpo(const QByteArray &bytes)
{
    const QList<QByteArray> todas = lineas(bytes);
    const qsizetype desde = todas.indexOf(kGuion);
    const qsizetype hasta = todas.lastIndexOf(kGuion);
    return todas.mid(desde + 1, hasta - desde - 1);
}

TEST(ComandaVariantes, TheHeadersAndFootersOfBothLayouts)
{
    const QList<QByteArray> unColor = {
        kIgual,
        R1 + W + "  Dpto: Restaurante" + N0 + R0,
        R1 + N0 + " Fecha: 29/02/2028  Hora:23:59:58",
        R1 + N0 + "Camarero: Ana",
        R1 + N0 + "Mesa: " + G + "14" + R1 + N0 + "   Paxs: " + R1 + G + "3" + R1 + N0,
        kGuion,
        kGuion,
        R1 + W + "   Mesa/Hab: 14" + N0 + R0,
        R0 + kIgual,
        kCut,
    };
    const QList<QByteArray> agrupada = {
        kIgual,
        R1 + W + "  Dpto: Restaurante" + N0 + R0,
        R0 + " Fecha: 29/02/2028  Hora:23:59:58",
        R0 + "Camarero: Ana",
        R0 + "Mesa: " + G + "14" + N0 + "   Paxs: " + G + "3" + N0,
        kGuion,
        kGuion,
        R1 + W + "   Mesa/Hab: 14" + N0 + R0,
        R0 + kIgual,
        kCut,
    };
    // No row: every file has its frame and no line, so none goes.
    const FicherosVariante u = compone(kUnColor, {});
    const FicherosVariante g = compone(kAgrupada, {});
    EXPECT_FALSE(u.algunaLinea());
    EXPECT_FALSE(g.algunaLinea());
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(lineas(u.bytes[size_t(k - 1)]), unColor);
        EXPECT_EQ(lineas(g.bytes[size_t(k - 1)]).mid(k == 1 ? 2 : 1), agrupada);
    }
}

// Lead and trailing blank lines for N = 0 and 3; the grouped ticket's marker after the lead.
TEST(ComandaVariantes, LeadMarkerAndTrailingLines)
{
    struct Caso
    {
        VarianteComanda v;
        int n;
        int k;
        QList<QByteArray> inicio; // up to the header's first line
    };
    const QByteArray b = " ";
    const Caso casos[] = {
        { kAgrupada, 0, 1, { b, b, kIgual } },
        { kAgrupada, 0, 2, { " FMT", kIgual } },
        { kAgrupada, 0, 3, { " FMTa", kIgual } },
        { kAgrupada, 0, 6, { " FMTd", kIgual } },
        { kAgrupada, 0, 7, { " FMTTodo", kIgual } },
        { kAgrupada, 0, 9, { " FMTTodo3", kIgual } },
        { kAgrupada, 3, 1, { b, b, b, b, b, kIgual } },
        { kAgrupada, 3, 2, { b, b, b, " FMT", kIgual } },
        { kUnColor, 0, 1, { kIgual } },
        { kUnColor, 3, 9, { b, b, b, kIgual } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.v) << " N=" << c.n << " file " << c.k);
        OpcionesVariante o;
        o.lineasBlanco = c.n;
        const QList<QByteArray> l
            = lineas(compone(c.v, { fila({ "Cocina" }) }, o).bytes[size_t(c.k - 1)]);
        EXPECT_EQ(l.mid(0, c.inicio.size()), c.inicio);
        QList<QByteArray> fin = { R0 + kIgual };
        for (int i = 0; i < c.n; ++i)
            fin << b;
        fin << kCut;
        EXPECT_EQ(l.mid(l.size() - fin.size()), fin);
    }
}

// Course lines per file and layout; the one-colour labels of file 1 and the all-items files
// follow the terminal's language.
TEST(ComandaVariantes, CourseLinesPerFileAndLayout)
{
    struct Caso
    {
        VarianteComanda v;
        int k;
        bool traducida;
        QByteArray linea;
    };
    const QByteArray r18(18, '-');
    const Caso casos[] = {
        { kAgrupada, 1, false, "      Orden:  5" + r18 },
        { kAgrupada, 2, false, "      Orden:  5" + r18 },
        { kAgrupada, 3, false, "Orden:  5" + r18 },
        { kAgrupada, 7, false, "*******  Orden:  5  *******" },
        { kAgrupada, 7, true, "*******  Orden:  5  *******" },
        { kAgrupada, 1, true, "      Orden:  5" + r18 },
        { kUnColor, 1, false, R1 + N0 + "      Orden:  5" + r18 },
        { kUnColor, 1, true, R1 + N0 + "   Plato:  5" + r18 },
        { kUnColor, 2, true, R1 + N0 + "      Orden:  5" + r18 },
        { kUnColor, 4, true, "Orden:  5" + r18 },
        { kUnColor, 8, false, R1 + N0 + "*******  Orden:  5  *******" },
        { kUnColor, 9, true, R1 + N0 + "****  Plato:  5  *******" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.v) << " file " << c.k << " " << c.traducida);
        OpcionesVariante o;
        if (c.traducida) {
            o.ordenTodo = QStringLiteral("****  Plato:");
            o.ordenPred = QStringLiteral("   Plato:");
        }
        // Files 1 and 2 print on Sala: a default-printer row reaches file 1, another file 2.
        FilaVariante f = fila({ c.k == 4 ? "Postres" : c.k == 3 ? "Cocina" : "Sala" }, 1, 5);
        f.enviaPredCocina = c.k == 1;
        const QList<QByteArray> l = cuerpo(compone(c.v, { f }, o).bytes[size_t(c.k - 1)]);
        ASSERT_FALSE(l.isEmpty());
        EXPECT_EQ(l[0], c.linea);
    }

    // Course 12 takes its field's three columns; the second row of a course gets no line, nor
    // does a first row of course 0, nor a kitchen row after a drink of its course.
    FilaVariante bebida = fila({ "Cocina" }, 1, 2);
    bebida.imprimeCocina = false;
    const auto f = compone(kAgrupada,
        { fila({ "Cocina" }, 1, 0), fila({ "Cocina" }, 1, 12), fila({ "Cocina" }, 1, 12), bebida,
            fila({ "Cocina" }, 1, 2) });
    const QByteArray k = A + "  1 Tarta\0"_b + N0;
    EXPECT_EQ(cuerpo(f.bytes[2]), (QList<QByteArray> { k, "Orden: 12" + r18, k, k, k }));
    EXPECT_EQ(f.lineas[2], 4);
}

// Dish lines per layout and file: with and without diner, and the all-items files' own and
// other lines with highlighting.
TEST(ComandaVariantes, DishLinesPerLayoutAndFile)
{
    const QByteArray k = "  1 Tarta\0"_b;
    const QByteArray pk = "Pers:3" + k;
    struct Caso
    {
        VarianteComanda v;
        int k;
        bool porPersona;
        bool resaltar;
        QByteArray linea;
    };
    const Caso casos[] = {
        { kAgrupada, 1, false, false, A + k + N0 },
        { kAgrupada, 1, true, false, A + pk + N0 },
        { kAgrupada, 3, true, false, A + pk + N0 },
        { kAgrupada, 7, false, false, A + k + N0 },
        { kAgrupada, 7, true, false, A + pk + N0 },
        { kAgrupada, 7, true, true, A + k + N0 }, // its own printer: no diner
        { kAgrupada, 8, false, true, R0 + k + N0 }, // another's
        { kUnColor, 1, false, false, R1 + A + k + N0 },
        { kUnColor, 1, true, false, R1 + A + pk + N0 },
        { kUnColor, 2, false, false, R1 + A + k + R1 + N0 },
        { kUnColor, 2, true, false, R1 + A + pk + N0 },
        { kUnColor, 5, true, false, A + pk + N0 },
        { kUnColor, 7, false, false, R1 + A + k + R1 + N0 },
        { kUnColor, 9, true, false, R1 + A + pk + R1 + N0 },
        { kUnColor, 7, false, true, A + k + N0 },
        { kUnColor, 9, true, true, R0 + k + N0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(
            testing::Message() << int(c.v) << " file " << c.k << " " << c.porPersona << c.resaltar);
        OpcionesVariante o;
        o.porPersona = c.porPersona;
        o.resaltar = c.resaltar;
        const char *propia = c.k <= 2 ? "Sala" : c.k == 3 ? "Cocina" : c.k == 5 ? "Barra" : "T7";
        FilaVariante f = fila({ propia }, 1, 0);
        f.enviaPredCocina = c.k == 1;
        f.persona = QStringLiteral("3");
        EXPECT_EQ(
            cuerpo(compone(c.v, { f }, o).bytes[size_t(c.k - 1)]), QList<QByteArray> { c.linea });
    }
    // A Null diner writes nothing after "Pers:".
    OpcionesVariante o;
    o.porPersona = true;
    EXPECT_EQ(cuerpo(compone(kAgrupada, { fila({ "Cocina" }, 1, 0) }, o).bytes[2]),
        QList<QByteArray> { A + "Pers:" + k + N0 });
}

// The quantity's forms: decimals below one unit, three columns, the whole form with a diner.
TEST(ComandaVariantes, QuantityForms)
{
    struct Caso
    {
        double unidades;
        bool porPersona;
        QByteArray campo;
    };
    const Caso casos[] = {
        { 0.5, false, "0,5 " },
        { 0.5, true, "  1 " },
        { 12, false, " 12 " },
        { 1000, false, "100 " },
        { 0, false, "0,0 " },
        { -2, false, " -2 " },
        { 2.5, false, "  3 " },
        { -2.5, true, " -3 " },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.unidades);
        OpcionesVariante o;
        o.porPersona = c.porPersona;
        const QByteArray pers = c.porPersona ? "Pers:" : "";
        const auto f = compone(kAgrupada, { fila({ "Cocina" }, c.unidades, 0) }, o);
        EXPECT_EQ(cuerpo(f.bytes[2]), QList<QByteArray> { A + pers + c.campo + "Tarta\0"_b + N0 });
        // The all-items files write the same field.
        EXPECT_EQ(cuerpo(f.bytes[6]), QList<QByteArray> { A + pers + c.campo + "Tarta\0"_b + N0 });
    }
    // A description is cut to 28 characters; an empty own text prints the quantity alone.
    FilaVariante larga = fila({ "Cocina" }, 1, 0);
    larga.desc = QString(40, u'x');
    FilaVariante vacia = fila({ "Cocina" }, 1, 0);
    vacia.desc = QString();
    EXPECT_EQ(cuerpo(compone(kAgrupada, { larga, vacia }).bytes[2]),
        (QList<QByteArray> { A + "  1 " + QByteArray(28, 'x') + '\0' + N0, A + "  1 \0"_b + N0 }));
}

TEST(ComandaVariantes, AttributesOf28And29And30Characters)
{
    const QString a30 = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
    struct Caso
    {
        VarianteComanda v;
        int k;
        int largo;
        QList<QByteArray> lineas;
    };
    const QByteArray s5(5, ' ');
    const QByteArray c28 = a30.left(28).toLatin1();
    const Caso casos[] = {
        { kAgrupada, 3, 28, { s5 + c28 } },
        { kAgrupada, 3, 29, { s5 + c28, s5 + "2" } },
        { kAgrupada, 7, 30, { s5 + c28, s5 + "23" } },
        { kUnColor, 2, 30, { s5 + R1 + N0 + c28, s5 + R1 + N0 + "23" } },
        { kUnColor, 3, 29, { s5 + c28, s5 + "2" } },
        { kUnColor, 8, 28, { s5 + R1 + N0 + c28 } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.v) << " file " << c.k << " " << c.largo);
        FilaVariante f = fila({ c.k == 2 ? "Sala" : "Cocina" }, 1, 0);
        f.atributo = a30.left(c.largo);
        const QList<QByteArray> l = cuerpo(compone(c.v, { f }).bytes[size_t(c.k - 1)]);
        ASSERT_EQ(l.size(), c.lineas.size() + 1);
        EXPECT_EQ(l.mid(1), c.lineas);
    }
}

// Which files a row reaches, and the counts: "3 4 | todo 1 | 7A 8o 9-" names the kitchen files
// with lines, the shared all-items count, and each all-items file's dish line (A own or large,
// o another's, - none).
std::string reparto(const FicherosVariante &f)
{
    QStringList partes;
    for (int k = 1; k <= 6; ++k)
        if (f.lineas[size_t(k - 1)] > 0)
            partes << QString::number(k);
    QString s = partes.join(u' ') + QStringLiteral(" | todo %1 |").arg(f.lineas[6]);
    for (int k = 7; k <= 9; ++k) {
        const QList<QByteArray> l = cuerpo(f.bytes[size_t(k - 1)]);
        QChar c = u'-';
        for (const QByteArray &x : l) {
            if (!x.contains("Tarta"))
                continue;
            c = x.startsWith(R0) ? u'o' : u'A';
        }
        s += QStringLiteral(" %1%2").arg(k).arg(c);
    }
    return s.toStdString();
}

TEST(ComandaVariantes, RoutingOfEachRow)
{
    struct Caso
    {
        const char *nombre;
        VarianteComanda v;
        FilaVariante f;
        bool resaltar;
        std::function<void(ImpresorasComanda &)> dpto;
        const char *esperado;
    };
    auto pred = [](FilaVariante f) {
        f.enviaPredCocina = true;
        return f;
    };
    FilaVariante bebida = fila({ "Cocina" });
    bebida.imprimeCocina = false;
    FilaVariante enviada = fila({ "Cocina" });
    enviada.impreso = true;
    auto nada = [](ImpresorasComanda &) {};
    const Caso casos[] = {
        { "to the default printer only, whatever its own", kAgrupada, pred(fila({ "Cocina" })),
            false, nada, "1 | todo 1 | 7A 8A 9A" },
        { "the default printer not set", kAgrupada, pred(fila({ "Cocina" })), false,
            [](ImpresorasComanda &i) { i.predeterminada.clear(); }, " | todo 1 | 7A 8A 9A" },
        { "Impresora2's device as its own: file 2", kUnColor, fila({ "Sala" }), false, nada,
            "2 | todo 1 | 7A 8A 9A" },
        { "its fifth printer: not one-colour", kUnColor, fila({ "", "", "", "", "Barra" }), false,
            nada, " | todo 1 | 7A 8A 9A" },
        { "its fifth printer: grouped", kAgrupada, fila({ "", "", "", "", "Barra" }), false, nada,
            "5 | todo 1 | 7A 8A 9A" },
        { "its sixth printer: neither", kAgrupada, fila({ "", "", "", "", "", "Barra" }), false,
            nada, " | todo 1 | 7A 8A 9A" },
        { "one device on two slots: two files", kAgrupada, fila({ "Cocina" }), false,
            [](ImpresorasComanda &i) { i.cocina[2] = QStringLiteral("Cocina"); },
            "3 4 | todo 1 | 7A 8A 9A" },
        { "named twice, one file", kAgrupada, fila({ "Postres", "Postres" }), false, nada,
            "4 | todo 1 | 7A 8A 9A" },
        { "letter case counts", kAgrupada, fila({ "cocina" }), false, nada,
            " | todo 1 | 7A 8A 9A" },
        { "not a kitchen product", kAgrupada, bebida, false, nada, " | todo 0 | 7- 8- 9-" },
        { "already sent", kUnColor, enviada, false, nada, " | todo 0 | 7- 8- 9-" },
        { "highlighted on its own all-items printer", kAgrupada, fila({ "T8" }), true, nada,
            " | todo 1 | 7o 8A 9o" },
        { "second printer the third all-items: left off", kAgrupada, fila({ "Cocina", "T9" }), true,
            nada, "3 | todo 0 | 7- 8- 9-" },
        { "second printer the first all-items: another's everywhere", kUnColor,
            fila({ "Cocina", "T7" }), true, nada, "3 | todo 0 | 7o 8o 9o" },
        { "an empty second printer matches an empty all-items printer", kAgrupada,
            fila({ "Cocina" }), true, [](ImpresorasComanda &i) { i.todo[1].clear(); },
            "3 | todo 0 | 7o 8o 9o" },
        { "no printer at all: its own on the empty one", kAgrupada, fila({}), true,
            [](ImpresorasComanda &i) { i.todo[1].clear(); }, " | todo 1 | 7o 8A 9o" },
        { "two all-items files on one printer count twice", kAgrupada, fila({ "T7" }), true,
            [](ImpresorasComanda &i) { i.todo[1] = QStringLiteral("T7"); },
            " | todo 2 | 7A 8A 9o" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ImpresorasComanda imp = impresoras();
        c.dpto(imp);
        OpcionesVariante o;
        o.resaltar = c.resaltar;
        EXPECT_EQ(reparto(compone(c.v, { c.f }, o, imp)), c.esperado);
    }
}

// ---- The send, on both engines ----

const QString kEnviada = QStringLiteral("Envio de comanda...: Comanda Enviada");

// A department whose printers spool into a folder of the test's own, and table 14.
// Impresora2 Sala, Impresora3 Cocina, Impresora4 Postres, Impresora5 Barra; all-items Pase
// and Terraza.
class ComandaVariantesDb : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(carpeta.isValid());
        cIDKuz = QStringLiteral("T1");
        lIdiomaActual = 1;
        Param.lPiraxe = QStringLiteral("0");
        Param.lMulbre = QStringLiteral("1");
        Param.lMuestraAtributosGrid = QStringLiteral("0");
        Param.lAgrupaComandaCocina = QStringLiteral("0");
        Param.lPitidoComandas = QStringLiteral("0");
        Param.lBloqueoMesasAbiertas = 0;
        Param.lTest = QStringLiteral("0");
        Param.lRestPelmok = QStringLiteral("0");
        Param.lLiberaCamarero = QStringLiteral("0");
        Param.lImprimeComandaIdiomas = QStringLiteral("0");
        Param.lBloqueaAperturaMesas = QStringLiteral("0");
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Impresora2, Impresora3, "
            "Impresora4, Impresora5, ImpresoraTodo1, ImpresoraTodo2, CopiasImpCocina) VALUES "
            "(1, 'Restaurante', 'Sala;COM1', 'Cocina;COM2', 'Postres', 'Barra', 'Pase', "
            "'Terraza', 1);"
            "INSERT INTO Configuracion (SecPitido) VALUES ('7');"
            "INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (2, 'Ana');"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, ImprimeCocina, "
            "EnviaPredCocina, Impresora1) VALUES "
            "(1, 101, 'Ensalada', 1, 0, 'Cocina;COM2'), (2, 201, 'Entrecot', 1, 1, 'Cocina'), "
            "(4, 401, 'Flan', 1, 0, 'Postres'), (5, 501, 'Agua', 0, 0, NULL);"));
        enruta();
        test::respondeDialogos(dialogos, respuestas, [this] {
            if (alPreguntar)
                alPreguntar();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        RawPrinter::shared().configure({});
        resetProcessState();
        DbTest::TearDown();
    }

    // Every printer spools into its folder; `postres` routes that one elsewhere.
    void enruta(const QString &postres = {})
    {
        RawPrinter::shared().configure(
            { { QStringLiteral("Postres"),
                  postres.isEmpty() ? QStringLiteral("spool:") + cola("Postres") : postres },
                { QStringLiteral("*"), QStringLiteral("spool:") + cola({}) } });
    }
    // The spool of this round (a fresh one per case).
    QString cola(const QString &impresora) const
    {
        return carpeta.filePath(QStringLiteral("cola") + ronda + u'/' + impresora);
    }
    QList<QByteArray> trabajos(const QString &impresora)
    {
        return test::trabajosEnCola(cola(impresora));
    }
    // The tickets each printer got ("Pase 2 Postres 1"), buzzer jobs apart.
    std::string impresos(
        QStringList nombres = { "Sala", "Cocina", "Postres", "Barra", "Pase", "Terraza", "Bodega" })
    {
        QStringList out;
        for (const QString &n : nombres) {
            int t = 0;
            for (const QByteArray &j : trabajos(n))
                t += j != "\x07" ? 1 : 0;
            if (t > 0)
                out << QStringLiteral("%1 %2").arg(n).arg(t);
        }
        return out.join(u' ').toStdString();
    }
    int pitidos(const QString &impresora)
    {
        return int(trabajos(impresora).count(QByteArray("\x07")));
    }
    void reserva(int seq, int cat, int cod, const QString &mesa = QStringLiteral("14"),
        double unidades = 1, const QVariant &atributo = {})
    {
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                             "Secuencia, Categoria, Codigo, Orden, Unidades, "
                                             "Importe, Edo, Camarero, Atributo) VALUES (1, ?, ?, "
                                             "?, ?, 1, ?, 5, 'Abierta', 2, ?)"),
                            { mesa, seq, cat, cod, unidades, atributo })
                        .ok());
    }
    ContextoComanda mesa(const QString &m = QStringLiteral("14")) const
    {
        ContextoComanda c;
        c.dpto = 1;
        c.departamento = QStringLiteral("Restaurante");
        c.mesa = m;
        c.camarero = QStringLiteral("2");
        c.comensales = QStringLiteral("3");
        return c;
    }
    // Grouped: the terminal's switch; one-colour: the department's.
    void usa(VarianteComanda v)
    {
        Param.lMuestraAtributosGrid = v == kAgrupada ? QStringLiteral("0") : QStringLiteral("1");
        sql(QStringLiteral("UPDATE Departamentos SET ImpComanda1Color = %1")
                .arg(v == kUnColor ? 1 : 0));
    }
    int sinEnviar()
    {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE lImpreso = 0"))
            .value()
            .toInt();
    }
    int pendientes() { return ComandasPendientes().valueOr(-1); }

    QTemporaryDir carpeta;
    QString ronda;
    QStringList dialogos;
    QList<bool> respuestas;
    std::function<void()> alPreguntar;
};

class ComandaAgrupada : public ComandaVariantesDb
{
};

// Lines only in file 4 (highlighting keeps them off the all-items tickets): one job on the
// Impresora4 printer and one confirmation; every row of the table is marked, the drink too,
// and the screen leaves the table. In both layouts.
TEST_P(ComandaAgrupada, LinesOnlyInFileFourGoToItsPrinter)
{
    sql(QStringLiteral("UPDATE Departamentos SET ResaltarPlatosCocina = 1"));
    for (VarianteComanda v : { kAgrupada, kUnColor }) {
        SCOPED_TRACE(int(v));
        usa(v);
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        reserva(1, 4, 401);
        reserva(2, 5, 501);
        dialogos.clear();
        const auto previos = trabajos(QStringLiteral("Postres")).size();
        const ResultadoComanda r = EnviaComandaCocina(mesa());
        EXPECT_TRUE(r.enviada);
        EXPECT_TRUE(r.dejaMesa);
        EXPECT_EQ(dialogos, QStringList { kEnviada });
        EXPECT_EQ(sinEnviar(), 0);
        EXPECT_EQ(pendientes(), 0);
        const auto postres = trabajos(QStringLiteral("Postres"));
        ASSERT_EQ(postres.size(), previos + 1);
        EXPECT_TRUE(postres.last().contains("  1 Flan\0"_b));
        EXPECT_EQ(postres.last().contains(" FMTb\r\n"), v == kAgrupada);
    }
    EXPECT_EQ(impresos(), "Postres 2");
}

// Copies by the layout's table: CopiasImpCocina 2 and nCopiasCocina2 3 with lines in file 3
// give two copies one-colour, three grouped. The buzzer: the one-colour ticket sounds every
// file's printer; the grouped one never the all-items, always the default file's, and file 3's
// by PitidoImpresora3.
TEST_P(ComandaAgrupada, CopiesAndBuzzerPerFileAndLayout)
{
    sql(QStringLiteral("UPDATE Departamentos SET CopiasImpCocina = 2, nCopiasCocina2 = 3"));
    Param.lPitidoComandas = QStringLiteral("1");
    struct Caso
    {
        VarianteComanda v;
        int pitido3;
        const char *impresos;
        int pitidosCocina, pitidosSala, pitidosPase;
    };
    const Caso casos[] = {
        { kUnColor, 0, "Sala 2 Cocina 2 Pase 2 Terraza 2", 1, 1, 1 },
        { kAgrupada, 0, "Sala 2 Cocina 3 Pase 2 Terraza 2", 0, 1, 0 },
        { kAgrupada, 1, "Sala 2 Cocina 3 Pase 2 Terraza 2", 1, 1, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.v) << " " << c.pitido3);
        usa(c.v);
        sql(QStringLiteral(
            "DELETE FROM TiraAbierta; UPDATE Departamentos SET PitidoImpresora3 = %1")
                .arg(c.pitido3));
        ronda += u'x';
        enruta();
        reserva(1, 1, 101); // file 3 and the all-items files
        reserva(2, 2, 201); // the default printer's file
        EnviaComandaCocina(mesa());
        EXPECT_EQ(impresos(), c.impresos);
        EXPECT_EQ(pitidos(QStringLiteral("Cocina")), c.pitidosCocina);
        EXPECT_EQ(pitidos(QStringLiteral("Sala")), c.pitidosSala);
        EXPECT_EQ(pitidos(QStringLiteral("Pase")), c.pitidosPase);
    }
}

// lRestPelmok: the first all-items file goes by the table's number.
TEST_P(ComandaAgrupada, TheTableNumberChoosesTheFirstAllItemsPrinter)
{
    Param.lRestPelmok = QStringLiteral("1");
    sql(QStringLiteral("UPDATE Departamentos SET ImpresoraTodo3 = 'Bodega;LPT1'"));
    struct Caso
    {
        const char *mesa;
        // File 7 on the printer of another all-items file: that printer gets the order once.
        const char *impresos;
    };
    const Caso casos[] = {
        { "25", "Cocina 1 Pase 1 Terraza 1 Bodega 1" },
        { "1", "Cocina 1 Terraza 1 Bodega 1" },
        { "12", "Cocina 1 Terraza 1 Bodega 1" },
        { "13", "Cocina 1 Terraza 1 Bodega 1" },
        { "23", "Cocina 1 Terraza 1 Bodega 1" },
        { "T5", "Cocina 1 Pase 1 Terraza 1 Bodega 1" },
        { "29", "Cocina 1 Pase 1 Terraza 1 Bodega 1" },
    };
    int seq = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mesa);
        ronda += u'x';
        enruta();
        reserva(++seq, 1, 101, QString::fromLatin1(c.mesa));
        EXPECT_TRUE(EnviaComandaCocina(mesa(QString::fromLatin1(c.mesa))).enviada);
        EXPECT_EQ(impresos(), c.impresos);
    }
}

// The dessert printer is off: Aceptar, Aceptar, Cancelar asks three times and the ticket stays
// pending with its dish marked; the confirmation names the printer. At the next press, with
// the printer back, the pending ticket prints once before the new one.
TEST_P(ComandaAgrupada, AGivenUpTicketStaysPendingAndPrintsOnceAtTheNextPress)
{
    const test::PuertoCerrado apagada;
    const quint16 puerto = apagada.puerto();
    enruta(QStringLiteral("tcp://127.0.0.1:%1").arg(puerto));
    reserva(1, 4, 401);
    respuestas = { true, true, false };
    const ResultadoComanda r = EnviaComandaCocina(mesa());
    EXPECT_TRUE(r.enviada);
    EXPECT_EQ(r.pendientes, QStringList { QStringLiteral("Postres") });
    EXPECT_EQ(dialogos.count(kReintentar), 3) << dialogos.join(u'|').toStdString();
    EXPECT_EQ(dialogos.last(),
        QStringLiteral("Envio de comanda...: Comanda no enviada a: Postres. Queda pendiente."));
    EXPECT_EQ(pendientes(), 1);
    EXPECT_EQ(sinEnviar(), 0);

    enruta();
    reserva(2, 1, 101);
    dialogos.clear();
    EXPECT_TRUE(EnviaComandaCocina(mesa()).pendientes.isEmpty());
    EXPECT_EQ(dialogos, QStringList { kEnviada });
    const auto postres = trabajos(QStringLiteral("Postres"));
    ASSERT_EQ(postres.size(), 1);
    EXPECT_TRUE(postres[0].contains("Flan"));
    EXPECT_EQ(pendientes(), 0);
    EnviaComandaCocina(mesa());
    EXPECT_EQ(trabajos(QStringLiteral("Postres")).size(), 1);
}

// A retry answered Aceptar twice, then the printer takes it: one print.
TEST_P(ComandaAgrupada, ARetryThatSucceedsPrintsOnce)
{
    const test::PuertoCerrado apagada;
    const quint16 puerto = apagada.puerto();
    enruta(QStringLiteral("tcp://127.0.0.1:%1").arg(puerto));
    reserva(1, 4, 401);
    respuestas = { true, true };
    int preguntas = 0;
    alPreguntar = [&] {
        if (++preguntas == 2)
            enruta();
    };
    const ResultadoComanda r = EnviaComandaCocina(mesa());
    EXPECT_TRUE(r.pendientes.isEmpty());
    EXPECT_EQ(dialogos.count(kReintentar), 2);
    EXPECT_EQ(dialogos.last(), kEnviada);
    EXPECT_EQ(trabajos(QStringLiteral("Postres")).size(), 1);
    EXPECT_EQ(pendientes(), 0);
}

// The buzzer sounds before every attempt: the default printer's file (grouped: it always
// buzzes) meets its printer off twice; each attempt asks for the buzzer and for the ticket,
// Aceptar twice for the ticket, and the third attempt sounds it and prints one copy.
TEST_P(ComandaAgrupada, TheBuzzerBeforeEachAttemptAndOnePrint)
{
    Param.lPitidoComandas = QStringLiteral("1");
    const test::PuertoCerrado apagada;
    const quint16 puerto = apagada.puerto();
    RawPrinter::shared().configure(
        { { QStringLiteral("Sala"), QStringLiteral("tcp://127.0.0.1:%1").arg(puerto) },
            { QStringLiteral("*"), QStringLiteral("spool:") + cola({}) } });
    reserva(1, 2, 201); // to the default printer's file
    // Per failed attempt: the buzzer's question (Cancelar), then the ticket's (Aceptar).
    respuestas = { false, true, false, true };
    int preguntas = 0;
    alPreguntar = [&] {
        if (++preguntas == 4)
            RawPrinter::shared().configure(
                { { QStringLiteral("*"), QStringLiteral("spool:") + cola({}) } });
    };
    const ResultadoComanda r = EnviaComandaCocina(mesa());
    EXPECT_TRUE(r.pendientes.isEmpty());
    EXPECT_EQ(dialogos.count(kReintentar), 4) << dialogos.join(u'|').toStdString();
    EXPECT_EQ(dialogos.last(), kEnviada);
    const auto sala = trabajos(QStringLiteral("Sala"));
    ASSERT_EQ(sala.size(), 2);
    EXPECT_EQ(sala[0], QByteArray("\x07"));
    EXPECT_TRUE(sala[1].contains("  1 Entrecot\0"_b));
    EXPECT_EQ(pendientes(), 0);
}

// lAgrupaComandaCocina: equal lines print as one with their units, and the claim marks every
// line of the group.
TEST_P(ComandaAgrupada, GroupedLinesPrintOnceAndAreAllClaimed)
{
    Param.lAgrupaComandaCocina = QStringLiteral("1");
    reserva(1, 4, 401);
    reserva(2, 1, 101);
    reserva(3, 4, 401, QStringLiteral("14"), 2);
    reserva(4, 4, 401, QStringLiteral("14"), 1, QStringLiteral("sin nata"));
    EXPECT_TRUE(EnviaComandaCocina(mesa()).enviada);
    const auto postres = trabajos(QStringLiteral("Postres"));
    ASSERT_EQ(postres.size(), 1);
    EXPECT_EQ(cuerpo(postres[0]),
        (QList<QByteArray> { "Orden:  1" + QByteArray(18, '-'), A + "  3 Flan\0"_b + N0,
            A + "  1 Flan\0"_b + N0, "     sin nata" }));
    EXPECT_EQ(sinEnviar(), 0);
}

// What stops a run: no table; the client switch off (nothing marked, the screen still leaves
// the table).
TEST_P(ComandaAgrupada, WhatStopsARun)
{
    reserva(1, 1, 101);
    ContextoComanda sinMesa = mesa();
    sinMesa.mesa.clear();
    ResultadoComanda r = EnviaComandaCocina(sinMesa);
    EXPECT_FALSE(r.enviada || r.dejaMesa);

    Param.lMulbre = QStringLiteral("0");
    r = EnviaComandaCocina(mesa());
    EXPECT_FALSE(r.enviada);
    EXPECT_TRUE(r.dejaMesa);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(sinEnviar(), 1);
    EXPECT_FALSE(EnviaComandaCocina(mesa(QStringLiteral("99"))).dejaMesa);

    EXPECT_EQ(impresos(), "");
}

// lLiberaCamarero clears the waiter after a grouped run, not after a one-colour one.
TEST_P(ComandaAgrupada, TheWaiterIsReleasedAfterAGroupedRun)
{
    Param.lLiberaCamarero = QStringLiteral("1");
    reserva(1, 1, 101);
    EXPECT_TRUE(EnviaComandaCocina(mesa()).liberaCamarero);
    usa(kUnColor);
    reserva(2, 1, 101);
    const ResultadoComanda r = EnviaComandaCocina(mesa());
    EXPECT_TRUE(r.enviada);
    EXPECT_FALSE(r.liberaCamarero);
}

// A job file that cannot be made ends the run before any claim: a notice naming the failure,
// an error row, nothing marked or queued.
TEST_P(ComandaAgrupada, AJobFileThatCannotBeMadeClaimsNothing)
{
    reserva(1, 1, 101);
    const QByteArray antes = qgetenv("TMPDIR");
    qputenv("TMPDIR", carpeta.filePath(QStringLiteral("no/existe")).toLocal8Bit());
    const ResultadoComanda r = EnviaComandaCocina(mesa());
    qputenv("TMPDIR", antes);
    EXPECT_FALSE(r.enviada);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].startsWith(QStringLiteral(
        "Envio de comanda...: No se ha podido enviar la comanda: No se puede crear el fichero")))
        << dialogos[0].toStdString();
    EXPECT_EQ(sinEnviar(), 1);
    EXPECT_EQ(pendientes(), 0);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores")).value().toInt(), 1);
}

KUZ_INSTANTIATE_DB_TEST(ComandaAgrupada);

class Comanda1Color : public ComandaVariantesDb
{
};

// A one-colour department prints its own ticket also where the grouped one would run; its
// all-items course line takes the terminal's language.
TEST_P(Comanda1Color, TheDepartmentsOwnTicketInItsLanguage)
{
    sql(QStringLiteral("UPDATE Departamentos SET ImpComanda1Color = 1;"
                       "INSERT INTO Idiomas (Texto, Idioma1, Idioma2) VALUES "
                       "('*******  Orden:', '', '****  Course:')"));
    lIdiomaActual = 2;
    reserva(1, 1, 101);
    EXPECT_TRUE(EnviaComandaCocina(mesa()).enviada);
    const auto pase = trabajos(QStringLiteral("Pase"));
    ASSERT_EQ(pase.size(), 1);
    const QList<QByteArray> l = lineas(pase[0]);
    ASSERT_GE(l.size(), 3);
    EXPECT_EQ(l[1], R1 + W + "  Dpto: Restaurante" + N0 + R0);
    EXPECT_TRUE(l[2].startsWith(R1 + N0 + " Fecha: "));
    EXPECT_EQ(cuerpo(pase[0]),
        (QList<QByteArray> {
            R1 + N0 + "****  Course:  1  *******", R1 + A + "  1 Ensalada\0"_b + R1 + N0 }));
    // The file 3 course label is never translated.
    EXPECT_TRUE(trabajos(QStringLiteral("Cocina"))[0].contains("\r\nOrden:  1---"));
}

KUZ_INSTANTIATE_DB_TEST(Comanda1Color);

// The single-printer ticket (lPiraxe): the table's unsent lines with a first printer on the
// site's two fixed kitchen printers, between two header blocks.
class ComandaUnica : public ComandaVariantesDb
{
protected:
    void SetUp() override
    {
        ComandaVariantesDb::SetUp();
        Param.lPiraxe = QStringLiteral("1");
        Param.lMulbre = QStringLiteral("0");
        Param.lImpPrecioComanda = QStringLiteral("0");
        // The first row is sent already: the ticket starts from its course all the same.
        reserva(1, 1, 101);
        reserva(2, 5, 501); // no printer: neither printed nor marked
        reserva(3, 4, 401, QStringLiteral("14"), 2, QString(29, u'a'));
        reserva(4, 1, 101);
        reserva(5, 4, 401, QStringLiteral("14"), 1000);
        sql(QStringLiteral("UPDATE TiraAbierta SET lImpreso = 1 WHERE Secuencia = 1;"
                           "UPDATE TiraAbierta SET Orden = 3 WHERE Secuencia = 2;"
                           "UPDATE TiraAbierta SET Orden = 2 WHERE Secuencia = 3;"
                           "UPDATE TiraAbierta SET Orden = 3 WHERE Secuencia = 5;"));
    }
    // The ticket's lines with the clock's times blanked.
    QList<QByteArray> ticket(const QString &impresora)
    {
        const auto t = trabajos(impresora);
        EXPECT_EQ(t.size(), 1) << impresora.toStdString();
        QList<QByteArray> l = t.isEmpty() ? QList<QByteArray>() : lineas(t[0]);
        for (QByteArray &x : l)
            if (x.contains(" Hora:"))
                x = x.left(x.indexOf(" Hora:") + 6) + "hh:mm:ss";
        return l;
    }
};

// Rows in course order 1 (sent; Ensalada), 2 (Flan with a 29-character attribute), 3 (the
// drink, no printer; 1000 Flan): no course line before the Ensalada, whose course is the
// first row's; the sent row and the drink are skipped.
TEST_P(ComandaUnica, SkipAndCourseRulesWithPricesOnAndOff)
{
    for (const bool precios : { false, true }) {
        SCOPED_TRACE(precios);
        Param.lImpPrecioComanda = precios ? QStringLiteral("1") : QStringLiteral("0");
        sql(QStringLiteral("UPDATE TiraAbierta SET lImpreso = 0 WHERE Secuencia <> 1"));
        ronda += u'x';
        enruta();
        dialogos.clear();
        const ResultadoComanda r = EnviaComandaCocina(mesa());
        EXPECT_TRUE(r.enviada);
        EXPECT_TRUE(r.dejaMesa);
        EXPECT_FALSE(r.liberaCamarero);
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
        const QList<QByteArray> bloque = {
            R1 + W + "Mesa/Hab: 14" + N0 + R0,
            R0 + "  Dpto: Restaurante",
            R0 + "Camarero: 2 Paxs: 3 Hora:hh:mm:ss",
        };
        const QByteArray a29(29, 'a');
        auto precio = [&](const char *p) { return precios ? QByteArray(p) : QByteArray(); };
        const QList<QByteArray> esperado = QList<QByteArray> { kIgual } + bloque
            + QList<QByteArray> { kGuion, A + "  1 Ensalada\0"_b + precio("5,00") + N0,
                  "Orden:  2" + QByteArray(18, '-'), A + "  2 Flan\0"_b + precio("10,00") + N0,
                  "     " + a29.left(28), "     a", "Orden:  3" + QByteArray(18, '-'),
                  A + "100 Flan\0"_b + precio("5000,00") + N0, kGuion }
            + bloque + QList<QByteArray> { R0 + kIgual, kCut };
        EXPECT_EQ(ticket(QStringLiteral("Cuarto Frío")), esperado);
        EXPECT_EQ(ticket(QStringLiteral("Impresora Cocina")), esperado);
        // The drink without a printer is left as it was; the rest is marked.
        EXPECT_EQ(sinEnviar(), 1);
    }
}

// "Impresora Cocina" is down: the question; the ticket given up stays pending and is told, and
// at the next press it prints once where it had not.
TEST_P(ComandaUnica, AFixedPrinterDown)
{
    const test::PuertoCerrado apagada;
    const quint16 puerto = apagada.puerto();
    RawPrinter::shared().configure(
        { { QStringLiteral("Impresora Cocina"), QStringLiteral("tcp://127.0.0.1:%1").arg(puerto) },
            { QStringLiteral("*"), QStringLiteral("spool:") + cola({}) } });
    respuestas = { false };
    EnviaComandaCocina(mesa());
    EXPECT_EQ(dialogos.count(kReintentar), 1) << dialogos.join(u'|').toStdString();
    EXPECT_EQ(dialogos.last(),
        QStringLiteral("Envio de comanda...: Comanda no enviada a: Cuarto Frío, Impresora "
                       "Cocina. Queda pendiente."));
    EXPECT_EQ(pendientes(), 1);
    EXPECT_EQ(sinEnviar(), 1);
    EXPECT_EQ(trabajos(QStringLiteral("Cuarto Frío")).size(), 1);

    enruta();
    dialogos.clear();
    EnviaComandaCocina(mesa());
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
    EXPECT_EQ(trabajos(QStringLiteral("Cuarto Frío")).size(), 1);
    EXPECT_EQ(trabajos(QStringLiteral("Impresora Cocina")).size(), 1);
    EXPECT_EQ(pendientes(), 0);
}

// With lMulbre on as well, a first row without a printer: the ticket goes to the two fixed
// printers only, and nothing is left waiting for a printer without a name.
TEST_P(ComandaUnica, AFirstRowWithoutAPrinterQueuesNothingForNoPrinter)
{
    Param.lMulbre = QStringLiteral("1");
    sql(QStringLiteral("UPDATE TiraAbierta SET Categoria = 5, Codigo = 501 WHERE Secuencia = 1"));
    const ResultadoComanda r = EnviaComandaCocina(mesa());
    EXPECT_TRUE(r.enviada);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
    EXPECT_EQ(trabajos(QStringLiteral("Cuarto Frío")).size(), 1);
    EXPECT_EQ(trabajos(QStringLiteral("Impresora Cocina")).size(), 1);
    EXPECT_EQ(pendientes(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ColaComandas")).value().toInt(), 0);
}

// The prices are exact amounts of price times units: three grouped lines of 0,10 print 0,30,
// and half a unit of 0,15 prints 0,08 (0,075, half away from zero).
TEST_P(ComandaUnica, PricesAreExactAmounts)
{
    Param.lImpPrecioComanda = QStringLiteral("1");
    Param.lAgrupaComandaCocina = QStringLiteral("1");
    sql(QStringLiteral("DELETE FROM TiraAbierta"));
    for (int seq : { 1, 2, 3 })
        reserva(seq, 1, 101);
    reserva(4, 4, 401, QStringLiteral("14"), 0.5);
    sql(QStringLiteral("UPDATE TiraAbierta SET Importe = 0.10 WHERE Codigo = 101;"
                       "UPDATE TiraAbierta SET Importe = 0.15 WHERE Codigo = 401;"));
    EnviaComandaCocina(mesa());
    const QList<QByteArray> l = ticket(QStringLiteral("Cuarto Frío"));
    EXPECT_TRUE(l.contains(A + "  3 Ensalada\0"_b + "0,30" + N0)) << l.join('|').toStdString();
    EXPECT_TRUE(l.contains(A + "  1 Flan\0"_b + "0,08" + N0)) << l.join('|').toStdString();
    EXPECT_EQ(sinEnviar(), 0);
}

KUZ_INSTANTIATE_DB_TEST(ComandaUnica);

// Two terminals press the kitchen key on one table at once, many rounds, in both layouts and
// with the lines grouped: every line is claimed by one of them and each dish reaches its
// printer once, with the units of its group.
class ComandaVariantesRace : public ComandaVariantesDb
{
};

TEST_P(ComandaVariantesRace, TwoPressesOnOneTablePrintEachDishOnce)
{
    constexpr int kRondas = 6;
    for (VarianteComanda v : { kAgrupada, kUnColor }) {
        SCOPED_TRACE(int(v));
        Param.lAgrupaComandaCocina = v == kAgrupada ? QStringLiteral("1") : QStringLiteral("0");
        sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM ColaComandas;"));
        // Six dishes, each booked twice.
        for (int i = 0; i < 12; ++i)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                                 "Secuencia, Categoria, Codigo, Orden, Unidades, "
                                                 "Importe, Edo, Camarero, \"Desc\") VALUES (1, "
                                                 "'14', ?, 1, 101, 1, 1, 5, 'Abierta', 2, ?)"),
                                { i + 1, QStringLiteral("Plato %1").arg(i % 6) })
                            .ok());
        const auto datos = LeeDatosComanda(mesa(), v);
        ASSERT_TRUE(datos.ok()) << datos.error().toStdString();
        std::barrier salida(2);
        QStringList fallos[2];
        size_t reclamadas = 0;
        std::mutex m;
        auto terminal = [&](int t) {
            Db suya;
            if (!database().open(suya).ok())
                fallos[t] << suya.lastError().describe();
            for (int i = 0; i < kRondas; ++i) {
                salida.arrive_and_wait();
                const auto p = PreparaComanda(suya, mesa(), *datos);
                {
                    std::lock_guard<std::mutex> g(m);
                    if (!p.ok())
                        fallos[t] << p.error();
                    else
                        reclamadas += p->lineas.size();
                }
                salida.arrive_and_wait();
                if (t == 0 && i + 1 < kRondas)
                    (void)suya.exec(QStringLiteral("UPDATE TiraAbierta SET lImpreso = 0"));
                salida.arrive_and_wait();
            }
            suya.close();
        };
        std::thread a(terminal, 0), b(terminal, 1);
        a.join();
        b.join();
        EXPECT_TRUE(fallos[0].isEmpty()) << fallos[0].join(u'\n').toStdString();
        EXPECT_TRUE(fallos[1].isEmpty()) << fallos[1].join(u'\n').toStdString();
        EXPECT_EQ(reclamadas, size_t(12 * kRondas));

        auto filas
            = db().query(QStringLiteral("SELECT Impresora, Datos, Fichero FROM ColaComandas"));
        ASSERT_TRUE(filas.ok());
        QHash<QString, QByteArray> porImpresora;
        for (const QSqlRecord &f : *filas) {
            porImpresora[f.value(0).toString()] += f.value(1).toByteArray();
            QFile::remove(f.value(2).toString());
        }
        for (int i = 0; i < 6; ++i) {
            const QByteArray uno = QStringLiteral("  1 Plato %1").arg(i).toLatin1() + '\0';
            const QByteArray dos = QStringLiteral("  2 Plato %1").arg(i).toLatin1() + '\0';
            SCOPED_TRACE(uno.toStdString());
            for (const QString &imp : { QStringLiteral("Cocina"), QStringLiteral("Pase") }) {
                const QByteArray &b = porImpresora.value(imp);
                if (v == kAgrupada) {
                    EXPECT_EQ(b.count(dos), kRondas) << imp.toStdString();
                    EXPECT_EQ(b.count(uno), 0) << imp.toStdString();
                } else {
                    EXPECT_EQ(b.count(uno), 2 * kRondas) << imp.toStdString();
                }
            }
        }
    }
}

// Terminal B renumbers the table's lines between A's read of the grouped rows and A's claim:
// A claims by ID the lines it read, every one of them, and B's renumbering stands.
TEST_P(ComandaVariantesRace, ARenumberBetweenReadAndClaimClaimsTheLinesRead)
{
    for (int i = 0; i < 6; ++i)
        reserva(i + 1, i % 2 == 0 ? 4 : 1, i % 2 == 0 ? 401 : 101);
    Db a;
    ASSERT_TRUE(database().open(a).ok());
    std::vector<qlonglong> reclamadas;
    std::atomic<bool> hecho = false;
    std::thread renumera;
    {
        Transaction t(a);
        ASSERT_TRUE(t.active());
        const auto filas = a.query(QStringLiteral("SELECT ID FROM cTiraAbiertaAgrupado WHERE "
                                                  "Departamento = 1 AND Mesa = '14' ORDER BY "
                                                  "Orden, Secuencia"));
        ASSERT_TRUE(filas.ok());
        ASSERT_EQ(filas->size(), 2);
        renumera = std::thread([&] {
            Db b;
            EXPECT_TRUE(database().open(b).ok());
            EXPECT_TRUE(
                b.exec(QStringLiteral("UPDATE TiraAbierta SET Secuencia = Secuencia + 100")).ok());
            b.close();
            hecho = true;
        });
        // SQLite: B waits for A's transaction; PostgreSQL: B is done before A claims.
        for (int i = 0; i < 10 && !hecho; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (const QSqlRecord &f : *filas) {
            const auto g = data::ReclamaGrupo(a, 1, QStringLiteral("14"), f.value(0).toLongLong());
            ASSERT_TRUE(g.ok()) << g.error().toStdString();
            EXPECT_EQ(g->unidades, 3);
            reclamadas.insert(reclamadas.end(), g->ids.begin(), g->ids.end());
        }
        ASSERT_TRUE(t.commit().ok());
    }
    renumera.join();
    std::sort(reclamadas.begin(), reclamadas.end());
    const auto todas
        = db().query(QStringLiteral("SELECT ID, Secuencia FROM TiraAbierta ORDER BY ID"));
    ASSERT_TRUE(todas.ok());
    std::vector<qlonglong> ids;
    QList<int> secuencias;
    for (const QSqlRecord &f : *todas) {
        ids.push_back(f.value(0).toLongLong());
        secuencias << f.value(1).toInt();
    }
    EXPECT_EQ(reclamadas, ids);
    EXPECT_EQ(secuencias, (QList<int> { 101, 102, 103, 104, 105, 106 }));
    EXPECT_EQ(sinEnviar(), 0);
}

KUZ_INSTANTIATE_DB_TEST(ComandaVariantesRace);

} // namespace
} // namespace variantes_comanda
