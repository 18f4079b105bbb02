// A product pressed on the sales screen: the line it books, with every column it writes, or
// nothing; the sequence numbers; the service line; two terminals on one table.
#include "sales/fKUZ.h"

#include "data/mesas/Mesas.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Totales.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmIntroCam.h"
#include "dialogs/frmNum.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmACombos.h"
#include "sales/dialogs/frmDesc.h"
#include "sales/dialogs/frmPrecio.h"
#include "sales/dialogs/frmSegmento.h"
#include "sales/dialogs/frmSelTarifa.h"
#include "sales/panel/ArraysBotones.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/MesaVentas.h"
#include "support/PantallaVentas.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>

#include <barrier>
#include <functional>
#include <map>
#include <thread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

// The 34 columns a press writes, in the order of the insert.
const char *const kColumnas[] = { "Departamento", "Secuencia", "Mesa", "Comensales", "Categoria",
    "Codigo", "N_Tiquet", "Camarero", "Orden", "Atributo", "compuesto", "Desc", "Unidades",
    "Importe", "Fecha", "Hora", "Habitacion", "Nombre", "FormadePago", "Reserva", "Edo", "IDKuz",
    "Moneda", "Tarifa", "nMesaOrden", "CodCombinado", "CatCombinado", "ImporteCombinado",
    "DescCombinado", "TipoCargo", "FK_CODUNIDAD", "Persona", "ID_OrigenVenta", "ID_SegmentoVenta" };

using Fila = std::map<std::string, std::string>;

// A plain press of slot 0 on the new table 4 of department 1 at 2 covers, waiter 2.
const Fila kBase = { { "Departamento", "1" }, { "Secuencia", "1" }, { "Mesa", "4" },
    { "Comensales", "2" }, { "Categoria", "1" }, { "Codigo", "10" }, { "N_Tiquet", "0" },
    { "Camarero", "2" }, { "Orden", "0" }, { "Atributo", "" }, { "compuesto", "0" },
    { "Desc", "<null>" }, { "Unidades", "1" }, { "Importe", "2.4600" }, { "Fecha", "2024-02-29" },
    { "Hora", "23:59:59" }, { "Habitacion", "<null>" }, { "Nombre", "<null>" },
    { "FormadePago", "0" }, { "Reserva", "0" }, { "Edo", "Abierta" }, { "IDKuz", "B" },
    { "Moneda", "EUR" }, { "Tarifa", "N" }, { "nMesaOrden", "4" }, { "CodCombinado", "0" },
    { "CatCombinado", "0" }, { "ImporteCombinado", "0.0000" }, { "DescCombinado", "" },
    { "TipoCargo", "A" }, { "FK_CODUNIDAD", "" }, { "Persona", "0" }, { "ID_OrigenVenta", "0" },
    { "ID_SegmentoVenta", "0" } };

std::string texto(const QString &columna, const QVariant &v)
{
    if (v.isNull())
        return "<null>";
    if (columna == u"Importe" || columna == u"ImporteCombinado")
        return Importe::fromVariant(v).value().toSqlText().toStdString();
    if (columna == u"Fecha")
        return Db::toDate(v).toString(Qt::ISODate).toStdString();
    if (columna == u"Hora")
        return Db::toTime(v).toString(Qt::ISODate).toStdString();
    if (columna == u"Unidades")
        return QString::number(v.toDouble()).toStdString();
    return v.toString().trimmed().toStdString();
}

class ReservaVentas : public test::DbTest
{
public:
    void SetUp() override
    {
        DbTest::SetUp();
        // This terminal and another one run.
        terminalEnMarcha(QStringLiteral("B"));
        terminalEnMarcha(QStringLiteral("A"));
        Clock::set(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
        test::parametrosPantallaVentas();
        Param.lBloqueoMesasAbiertas = 1;
        Param.lPonOrdenPlatosxArticulo = 0;
        Param.lOrdenPlatoTexto = 0;
        Param.lActivadoPosicionPlatoenKUZ = 0;
        Param.lMuestraBotonDesactivaAsignaPersona = 0;
        Param.lDesactivaAsignaPersonaBebidas = 0;
        Param.lDesactivaAsignaPersonaMenus = 0;
        Param.lPideInfoClienteCreaMesa = 0;
        Param.lPideinfoClienteCobro = 0;
        lPreguntaPosicionPlato = false;
        cMonedaDpto = QStringLiteral("EUR");
        cIDKuz = QStringLiteral("B");
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA, "
            "AñadeServicio, CargaServicioPorcentaje, ValorPorcentajeServicio, NoAñadeServicioPax, "
            "FamiliaServicio, ArticuloServicio, PreguntaSelecTarifa) VALUES "
            "(1, 'Restaurante', 1, 10, 0, 0, 0, 0, 9, 1, 1), "
            "(2, 'Comedor', 1, 10, 1, 0, 0, 0, 9, 1, 0), "
            "(3, 'Barra', 1, 10, 1, 1, 10, 0, 9, 1, 0);"
            "INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (2, 'Ana'), (3, 'Luis');"
            "INSERT INTO Categorias (IdCategoria, Descripcion, OrdenPlatoCocina) VALUES "
            "(1, 'Cocina', 3), (2, 'Menús', 0), (9, 'Servicio', 0);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, Precio3, "
            "ObligaDescripcion, Desactivado, ActivoSelecTarifas, EsCombo, OrdenPlatoCocina) "
            "VALUES (1, 10, 'Caña', 2.456, 0, 0, 0, 0, 0, 0), "
            "(1, 11, 'Plato del día', 9, 0, 0, 0, 0, 0, 0), "
            "(1, 12, 'Sugerencia', 9, 0, 1, 0, 0, 0, 0), "
            "(1, 13, 'Agotado', 1, 0, 0, 1, 0, 0, 0), "
            "(1, 14, 'Vino', 4, 5.5, 0, 0, 1, 0, 0), "
            "(2, 20, 'Menú', 15, 0, 0, 0, 0, 1, 2), "
            "(9, 1, 'Servicio', 1.50, 0, 0, 0, 0, 0, 0);"
            "INSERT INTO Configuracion (TextoSelecTarifa0, TextoSelecTarifa1, "
            "TextoSelecTarifa2, NumeroSelTarifa1) VALUES ('Tarifa 1', 'Tarifa 2', 'Tarifa 3', "
            "3);"));
        // Slots as a loaded page leaves them.
        sales::LimpiaDatosBotones();
        slot(0, 1, 10, "2.456", "3", "3.5");
        slot(1, 1, 11, "9", "9", "9", true);
        slot(2, 1, 12, "9", "9", "9", true);
        slot(3, 1, 13, "1", "1", "1");
        slot(4, 1, 14, "4", "5", "6");
        slot(5, 1, 10, "9.99", "9.99", "9.99", false, true);
        slot(6, 2, 20, "15", "15", "15");
        v = Forms::get<sales::fKUZ>();
        v->frm = v;
        Modal::script([this](QDialog &d) { responde(d); });
    }

    void TearDown() override
    {
        Clock::reset();
        Forms::unload<sales::fKUZ>();
        DbTest::TearDown();
    }

    static void slot(int i, int cat, int prod, const char *p1, const char *p2, const char *p3,
        bool descLibre = false, bool precioLibre = false)
    {
        sales::BotonIdCategoria[size_t(i)] = cat;
        sales::BotonIdProducto[size_t(i)] = prod;
        sales::BotonPrecio1[size_t(i)] = Importe::fromText(QLatin1String(p1)).value();
        sales::BotonPrecio2[size_t(i)] = Importe::fromText(QLatin1String(p2)).value();
        sales::BotonPrecio3[size_t(i)] = Importe::fromText(QLatin1String(p3)).value();
        sales::BotonDescLibre[size_t(i)] = descLibre;
        sales::BotonPrecioLibre[size_t(i)] = precioLibre;
    }

    // What each dialog answers: a text typed and accepted, or a close when empty.
    void responde(QDialog &d)
    {
        const QString n = d.objectName();
        if (n == u"frmAviso" || n == u"MsgBox") {
            dialogos << test::textoDialogo(d);
        } else {
            dialogos << (n == u"frmNum" ? n + QStringLiteral(" ") + d.windowTitle() : n);
            const QString r = respuestas.value(n);
            if (n == u"frmNum" && !r.isEmpty()) {
                auto &t = static_cast<dialogs::frmNum &>(d);
                for (QChar c : r)
                    t.pressKey(c.digitValue());
                t.bAceptar->press();
                return;
            }
            if (n == u"frmDesc" && !r.isEmpty()) {
                auto &t = static_cast<sales::frmDesc &>(d);
                t.cDescripción->setText(r);
                t.bAceptar->press();
                return;
            }
            if (n == u"frmPrecio" && !r.isEmpty()) {
                auto &t = static_cast<sales::frmPrecio &>(d);
                t.cDescripción->setText(r);
                t.bAceptar->press();
                return;
            }
            if (n == u"frmSelTarifa" && !r.isEmpty()) {
                static_cast<sales::frmSelTarifa &>(d).bBoton_Click(r.toInt());
                return;
            }
            if (n == u"frmIntroCam" && !r.isEmpty()) {
                v->cCamarero->setCaption(r);
                v->cCamareroNombre->setCaption(QStringLiteral("Ana"));
                d.accept();
                return;
            }
            if (n == u"frmTurno" && !r.isEmpty()) {
                v->cTurno->setCaption(r);
                d.accept();
                return;
            }
        }
        d.reject();
    }

    // The screen on table `mesa` of `dpto` (none when empty) with its lines read.
    void enMesa(const QString &mesa, int dpto = 1)
    {
        test::enMesaVentas(*v, mesa, dpto);
        dialogos.clear();
        respuestas.clear();
    }

    // The rows of the table, newest last, as column texts.
    std::vector<Fila> filas(int dpto, const QString &mesa)
    {
        QStringList cols;
        for (const char *c : kColumnas)
            cols << (QLatin1String(c) == u"Desc" ? QStringLiteral("\"Desc\"") : QLatin1String(c));
        auto r = db().query(QStringLiteral("SELECT %1 FROM TiraAbierta WHERE Departamento = ? AND "
                                           "Mesa = ? ORDER BY ID")
                                .arg(cols.join(QStringLiteral(", "))),
            { dpto, mesa });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        std::vector<Fila> out;
        if (!r.ok())
            return out;
        for (const QSqlRecord &f : r.value()) {
            Fila fila;
            for (int i = 0; i < f.count(); ++i)
                fila[kColumnas[i]] = texto(QLatin1String(kColumnas[i]), f.value(i));
            out.push_back(fila);
        }
        return out;
    }

    static Fila con(Fila base, const Fila &cambios)
    {
        for (const auto &[k, val] : cambios)
            base[k] = val;
        return base;
    }

    // The columns where a row differs from the expected one, readably; empty when none.
    static std::string difiere(const Fila &fila, const Fila &esperada)
    {
        std::string out;
        for (const auto &[k, val] : esperada) {
            const auto f = fila.find(k);
            const std::string real = f == fila.end() ? "<missing>" : f->second;
            if (real != val)
                out += k + ": " + real + " (expected " + val + ")\n";
        }
        return out;
    }

    sales::fKUZ *v = nullptr;
    QStringList dialogos;
    QHash<QString, QString> respuestas;
};

// A press under some condition and what it gives.
struct Pulsacion
{
    const char *nombre;
    std::function<void(ReservaVentas &)> prepara;
    int boton;
    std::optional<Fila> fila; // nullopt: nothing booked
    QStringList vistos; // dialogs shown, in order
};

// The dish's person asked, and answered 3.
const Pulsacion personaPreguntada = { "person asked",
    [](ReservaVentas &f) {
        lPreguntaPosicionPlato = true;
        Param.lActivadoPosicionPlatoenKUZ = 1;
        f.respuestas[QStringLiteral("frmNum")] = QStringLiteral("3");
    },
    0, Fila { { "Persona", "3" } }, { QStringLiteral("frmNum Asigna Plato a Persona") } };

// One press under each condition: the row written, column by column, or nothing.
TEST_P(ReservaVentas, APressBooksOneRowOrNothing)
{
    using Caso = Pulsacion;
    const auto nada = std::nullopt;
    const Caso casos[] = {
        { "a plain press", {}, 0, Fila {}, {} },
        { "three on the keypad", [](auto &f) { f.v->cPanta->setText(QStringLiteral("3")); }, 0,
            Fila { { "Unidades", "3" } }, {} },
        { "a decimal comma", [](auto &f) { f.v->cPanta->setText(QStringLiteral("2,5")); }, 0,
            Fila { { "Unidades", "2.5" } }, {} },
        { "minus one", [](auto &f) { f.v->cPanta->setText(QStringLiteral("-1")); }, 0,
            Fila { { "Unidades", "-1" } }, {} },
        { "zero books one", [](auto &f) { f.v->cPanta->setText(QStringLiteral("0")); }, 0, Fila {},
            {} },
        { "not a number", [](auto &f) { f.v->cPanta->setText(QStringLiteral("2x")); }, 0, nada,
            {} },
        { "deactivated", {}, 3, nada,
            { QStringLiteral("Desactivación Articulo de Venta: Producto Desactivado") } },
        { "free description typed",
            [](auto &f) { f.respuestas[QStringLiteral("frmDesc")] = QStringLiteral("Sin sal"); }, 1,
            Fila { { "Codigo", "11" }, { "Desc", "Sin sal" }, { "Importe", "9.0000" } },
            { QStringLiteral("frmDesc") } },
        { "free description cancelled", {}, 1,
            Fila { { "Codigo", "11" }, { "Desc", "Plato del día" }, { "Importe", "9.0000" } },
            { QStringLiteral("frmDesc") } },
        { "obligatory description cancelled", {}, 2, nada,
            { QStringLiteral("frmDesc"),
                QStringLiteral("Vuelva a introducirlo...: La Descripción es Obligatoria") } },
        { "free price typed",
            [](auto &f) { f.respuestas[QStringLiteral("frmPrecio")] = QStringLiteral("12,345"); },
            5, Fila { { "Importe", "12.3500" }, { "Tarifa", "" } },
            { QStringLiteral("frmPrecio") } },
        { "free price cancelled", {}, 5, nada, { QStringLiteral("frmPrecio") } },
        { "free price of zero",
            [](auto &f) { f.respuestas[QStringLiteral("frmPrecio")] = QStringLiteral("0"); }, 5,
            nada, { QStringLiteral("frmPrecio") } },
        { "tariff picked",
            [](auto &f) { f.respuestas[QStringLiteral("frmSelTarifa")] = QStringLiteral("1"); }, 4,
            Fila { { "Codigo", "14" }, { "Importe", "5.5000" }, { "Tarifa", "" },
                { "Desc", "Vino-Tarifa 2" }, { "DescCombinado", "Tarifa 2" } },
            { QStringLiteral("frmSelTarifa") } },
        { "picker closed after an earlier choice",
            [](auto &f) {
                f.v->DescCombi = QStringLiteral("Tarifa 1");
                f.v->nImporteLibre = Importe::fromText(QStringLiteral("4")).value();
            },
            4, nada, { QStringLiteral("frmSelTarifa") } },
        { "second tariff key", [](auto &f) { f.v->bTarifa(1)->setValue(true); }, 0,
            Fila { { "Importe", "3.0000" }, { "Tarifa", "M" } }, {} },
        { "third tariff key", [](auto &f) { f.v->bTarifa(2)->setValue(true); }, 0,
            Fila { { "Importe", "3.5000" }, { "Tarifa", "T" } }, {} },
        { "price query",
            [](auto &f) {
                Param.lVisualizaPrecio = QStringLiteral("1");
                f.v->bTarifa(2)->setValue(true);
            },
            0, nada, { QStringLiteral("Precio del Producto: Precio: 3,5") } },
        { "price query times the keypad",
            [](auto &f) {
                Param.lVisualizaPrecio = QStringLiteral("1");
                f.v->bTarifa(2)->setValue(true);
                f.v->cPanta->setText(QStringLiteral("3"));
            },
            0, nada, { QStringLiteral("Precio del Producto: Precio: 10,50") } },
        { "course key", [](auto &f) { f.v->bOrden(1)->setValue(true); }, 0,
            Fila { { "Orden", "2" } }, {} },
        { "course of the family",
            [](auto &f) {
                Param.lPonOrdenPlatosdeFamilia = QStringLiteral("1");
                f.v->bOrden(0)->setValue(true);
            },
            0, Fila { { "Orden", "3" } }, {} },
        { "family without course, then the key",
            [](auto &f) {
                Param.lPonOrdenPlatosdeFamilia = QStringLiteral("1");
                f.v->bOrden(0)->setValue(true);
            },
            6,
            Fila { { "Categoria", "2" }, { "Codigo", "20" }, { "Importe", "15.0000" },
                { "Orden", "1" } },
            {} },
        { "course of the product", [](auto &f) { Param.lPonOrdenPlatosxArticulo = 1; }, 6,
            Fila { { "Categoria", "2" }, { "Codigo", "20" }, { "Importe", "15.0000" },
                { "Orden", "2" } },
            {} },
        personaPreguntada,
        { "a set menu is nobody's",
            [](auto &f) {
                lPreguntaPosicionPlato = true;
                Param.lActivadoPosicionPlatoenKUZ = 1;
                Param.lDesactivaAsignaPersonaBebidas = 1;
                Param.lDesactivaAsignaPersonaMenus = 1;
            },
            6, Fila { { "Categoria", "2" }, { "Codigo", "20" }, { "Importe", "15.0000" } }, {} },
        { "no table, tables not opened by a press",
            [](auto &f) {
                Param.lBloqueaAperturaMesas = QStringLiteral("1");
                f.enMesa(QString());
            },
            0, nada, {} },
        { "no waiter, the picker gives one",
            [](auto &f) {
                f.v->cCamarero->setCaption(QString());
                f.respuestas[QStringLiteral("frmIntroCam")] = QStringLiteral("3");
            },
            0, Fila { { "Camarero", "3" } }, { QStringLiteral("frmIntroCam") } },
        { "no waiter, none picked", [](auto &f) { f.v->cCamarero->setCaption(QString()); }, 0, nada,
            { QStringLiteral("frmIntroCam") } },
        { "no shift: asked, and the press goes on",
            [](auto &f) { f.v->cTurno->setCaption(QString()); }, 0, Fila {},
            { QStringLiteral("frmTurno") } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        enMesa(QStringLiteral("4"));
        Param.lBloqueaAperturaMesas = QStringLiteral("0");
        Param.lVisualizaPrecio = QStringLiteral("0");
        Param.lPonOrdenPlatosdeFamilia = QStringLiteral("0");
        Param.lPonOrdenPlatosxArticulo = 0;
        Param.lActivadoPosicionPlatoenKUZ = 0;
        Param.lDesactivaAsignaPersonaBebidas = 0;
        Param.lDesactivaAsignaPersonaMenus = 0;
        lPreguntaPosicionPlato = false;
        if (c.prepara)
            c.prepara(*this);
        const QString mesa = v->cMesa->caption();
        v->bBoton_Click(c.boton);
        EXPECT_EQ(dialogos, c.vistos);
        const auto escritas = filas(1, QStringLiteral("4"));
        if (!c.fila) {
            EXPECT_TRUE(escritas.empty());
            continue;
        }
        ASSERT_EQ(escritas.size(), 1u);
        EXPECT_EQ(difiere(escritas[0], con(kBase, *c.fila)), "");
        // The close: keypad and description emptied, the table shown with its line.
        EXPECT_EQ(v->cPanta->text(), QString());
        EXPECT_EQ(v->cDescLibre, std::optional<QString>(QString()));
        EXPECT_EQ(v->Data1->rowCount(), 1);
        EXPECT_EQ(v->cMesa->caption(), mesa);
    }
}

// A bar tab is opened when there is no table; the keypad text that is no number is emptied.
TEST_P(ReservaVentas, BarTabAndBadKeypadText)
{
    enMesa(QString());
    v->bBoton_Click(0);
    EXPECT_EQ(v->cMesa->caption(), QStringLiteral("100"));
    const auto tab = filas(1, QStringLiteral("100"));
    ASSERT_EQ(tab.size(), 1u);
    // A new table starts in the first course.
    EXPECT_EQ(difiere(tab[0],
                  con(kBase, { { "Mesa", "100" }, { "nMesaOrden", "100" }, { "Orden", "1" } })),
        "");

    enMesa(QStringLiteral("4"));
    v->cPanta->setText(QStringLiteral("1,2,3"));
    v->bBoton_Click(0);
    EXPECT_EQ(v->cPanta->text(), QString());
    EXPECT_TRUE(filas(1, QStringLiteral("4")).empty());
}

// Later lines copy the table's state from its last line; the number counts the table's rows.
TEST_P(ReservaVentas, LaterLinesFollowTheTable)
{
    struct Caso
    {
        const char *nombre;
        const char *lineas; // rows already on table 4
        Fila esperada;
    };
    const Caso casos[] = {
        { "only the service line", "(1, '4', 99, 6, 9, 1, 0, 'Abierta', NULL, NULL)",
            { { "Secuencia", "1" }, { "Comensales", "6" } } },
        { "three lines and the service line",
            "(1, '4', 1, 3, 1, 10, 0, 'Abierta', NULL, NULL), "
            "(1, '4', 2, 3, 1, 10, 0, 'Abierta', NULL, NULL), "
            "(1, '4', 3, 3, 1, 10, 0, 'Abierta', NULL, NULL), "
            "(1, '4', 99, 3, 9, 1, 0, 'Abierta', NULL, NULL)",
            { { "Secuencia", "5" }, { "Comensales", "3" } } },
        { "bill printed: its ticket and state", "(1, '4', 1, 5, 1, 10, 7, 'Pendiente', NULL, NULL)",
            { { "Secuencia", "2" }, { "Comensales", "5" }, { "N_Tiquet", "7" },
                { "Edo", "Pendiente" } } },
        { "a room and its guest", "(1, '4', 1, 2, 1, 10, 0, NULL, '101', 'García')",
            { { "Secuencia", "2" }, { "Habitacion", "101" }, { "Nombre", "García" } } },
        { "the room Null", "(1, '4', 1, 2, 1, 10, 0, 'Abierta', 'Null', 'García')",
            { { "Secuencia", "2" } } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"
                           "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Categoria, Codigo, N_Tiquet, Edo, Habitacion, Nombre) VALUES ")
            + QString::fromUtf8(c.lineas) + u';');
        enMesa(QStringLiteral("4"));
        v->bBoton_Click(0);
        const auto escritas = filas(1, QStringLiteral("4"));
        ASSERT_FALSE(escritas.empty());
        EXPECT_EQ(difiere(escritas.back(), con(kBase, c.esperada)), "");
    }
}

// The first press on a table of a department that charges service per cover.
TEST_P(ReservaVentas, FirstPressAddsThePerCoverServiceLine)
{
    Param.lObliPax = QStringLiteral("1");
    enMesa(QStringLiteral("4"), 2);
    v->cComensales->setCaption(QString());
    respuestas[QStringLiteral("frmNum")] = QStringLiteral("4");
    v->bBoton_Click(0);
    ASSERT_EQ(dialogos.size(), 2);
    EXPECT_EQ(dialogos[0], QStringLiteral("Usuario no Autorizado: Debes introducir los Paxs"));
    EXPECT_TRUE(dialogos[1].startsWith(QStringLiteral("frmNum"))) << dialogos[1].toStdString();
    const auto escritas = filas(2, QStringLiteral("4"));
    ASSERT_EQ(escritas.size(), 2u);
    EXPECT_EQ(escritas[0].at("Secuencia"), "99");
    EXPECT_EQ(escritas[0].at("Orden"), "99");
    EXPECT_EQ(escritas[0].at("Unidades"), "4");
    EXPECT_EQ(escritas[0].at("Importe"), "1.5000");
    EXPECT_EQ(
        difiere(escritas[1],
            con(kBase, { { "Departamento", "2" }, { "Secuencia", "2" }, { "Comensales", "4" } })),
        "");
    // The service line was the table's only line when it was added, and it carries the mark.
    auto marcadas = db().scalar(QStringLiteral(
        "SELECT MAX(Secuencia) FROM TiraAbierta WHERE Mesa = '4' AND ServicioYaCargado = 1"));
    EXPECT_EQ(marcadas.value().toInt(), 99);

    // A later press on that table: one more product line, the service line unchanged.
    respuestas.clear();
    dialogos.clear();
    v->bBoton_Click(0);
    EXPECT_EQ(filas(2, QStringLiteral("4")).back().at("Secuencia"), "3");
    EXPECT_TRUE(dialogos.isEmpty());
}

// A department that asks where the sale comes from: the first line carries the origin and the
// segment chosen, a later one does not.
TEST_P(ReservaVentas, FirstLineCarriesTheSaleOrigin)
{
    sql(QStringLiteral("UPDATE Departamentos SET PideinfoClienteCobro = 1;"
                       "INSERT INTO Tipos_Origen (ID, DESC_ORIGEN) VALUES (1, 'Directo'), "
                       "(2, 'Agencia');"
                       "INSERT INTO Tipos_Segmento (ID, DESC_SEGMENTO, DEPARTAMENTO) VALUES "
                       "(3, 'Ocio', 1), (4, 'Empresa', 1);"));
    Param.lObliPax = QStringLiteral("1");
    Param.lPideInfoClienteCreaMesa = 1;
    Param.lPideinfoClienteCobro = 1;
    enMesa(QStringLiteral("4"));
    v->cComensales->setCaption(QString());
    respuestas[QStringLiteral("frmNum")] = QStringLiteral("3");
    Modal::script([this](QDialog &d) {
        if (d.objectName() == u"frmSegmento") {
            dialogos << d.objectName();
            auto &s = static_cast<sales::frmSegmento &>(d);
            s.CmbOrigen->setCurrentIndex(1);
            s.CmbSegmentos->setCurrentIndex(1);
            s.Command1->press();
            return;
        }
        responde(d);
    });
    v->bBoton_Click(0);
    ASSERT_EQ(dialogos.size(), 3);
    EXPECT_EQ(dialogos[2], QStringLiteral("frmSegmento"));
    v->bBoton_Click(0);
    const auto escritas = filas(1, QStringLiteral("4"));
    ASSERT_EQ(escritas.size(), 2u);
    EXPECT_EQ(
        difiere(escritas[0],
            con(kBase,
                { { "Comensales", "3" }, { "ID_OrigenVenta", "2" }, { "ID_SegmentoVenta", "4" } })),
        "");
    EXPECT_EQ(
        difiere(escritas[1], con(kBase, { { "Secuencia", "2" }, { "Comensales", "3" } })), "");
}

// A new table is held with its first line whenever tables are held, as one picked from the
// list is, whatever the keypad's opening switch says.
TEST_P(ReservaVentas, TheTableIsHeldWhenTablesAreHeld)
{
    struct Caso
    {
        int retiene; // lBloqueoMesasAbiertas
        const char *abre; // lBloqueaAperturaMesas
        bool retenida;
    } casos[] = { { 1, "0", true }, { 1, "2", true }, { 0, "2", false }, { 2, "1", false } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.retiene) + "/" + c.abre);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        Param.lBloqueoMesasAbiertas = c.retiene;
        Param.lBloqueaAperturaMesas = QLatin1String(c.abre);
        enMesa(QStringLiteral("4"));
        v->bBoton_Click(0);
        v->bBoton_Click(1);
        auto r = db().first(QStringLiteral("SELECT COUNT(*), MIN(BloqueadaPor), MAX(BloqueadaPor), "
                                           "MIN(Bloqueada) FROM TiraAbierta"));
        ASSERT_TRUE(r.ok() && r->has_value());
        EXPECT_EQ(r.value()->value(0).toInt(), 2);
        EXPECT_EQ(r.value()->value(1).toString(), c.retenida ? cIDKuz : QString());
        EXPECT_EQ(r.value()->value(2).toString(), c.retenida ? cIDKuz : QString());
        EXPECT_EQ(r.value()->value(3).toInt(), c.retenida ? 1 : 0);
    }
}

// A terminal that holds no tables (lBloqueoMesasAbiertas not 1) never books on a table another
// terminal holds: its press is refused and nothing of it is written, so the holder never charges
// it. On a table nobody holds it books, unheld.
TEST_P(ReservaVentas, AnotherTerminalsHoldRefusesATerminalWithTheHoldOff)
{
    auto terminalA = secondConnection();
    for (const int retiene : { 0, 2 }) {
        SCOPED_TRACE(retiene);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        data::LineaTira deA;
        deA.departamento = 1;
        deA.mesa = QStringLiteral("90");
        deA.categoria = 1;
        deA.codigo = 11;
        deA.idKuz = QStringLiteral("A");
        ASSERT_TRUE(data::insertOpenLine(*terminalA, deA, 1, data::ListaReserva::Boton).ok());
        ASSERT_TRUE(terminalA
                        ->exec(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 1, "
                                              "BloqueadaPor = 'A' WHERE Mesa = '90'"))
                        .ok());
        Param.lBloqueoMesasAbiertas = retiene;
        enMesa(QStringLiteral("90"));
        v->bBoton_Click(0);
        EXPECT_EQ(dialogos, QStringList { QStringLiteral("KUZ: Mesa Bloqueada por otro Usuario") });
        auto lineas = db().query(QStringLiteral(
            "SELECT Codigo, BloqueadaPor FROM TiraAbierta WHERE Mesa = '90' ORDER BY Secuencia"));
        ASSERT_TRUE(lineas.ok());
        ASSERT_EQ(lineas->size(), 1);
        EXPECT_EQ(lineas->at(0).value(0).toInt(), 11);
        EXPECT_EQ(lineas->at(0).value(1).toString(), QStringLiteral("A"));

        // A table nobody holds takes the line, unheld.
        enMesa(QStringLiteral("91"));
        v->bBoton_Click(0);
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
        auto libre = db().first(
            QStringLiteral("SELECT COUNT(*), MAX(Bloqueada) FROM TiraAbierta WHERE Mesa = '91'"));
        ASSERT_TRUE(libre.ok() && libre->has_value());
        EXPECT_EQ(libre.value()->value(0).toInt(), 1);
        EXPECT_EQ(libre.value()->value(1).toInt(), 0);
    }
}

// The server lost mid-service. A session it ended is opened again and the next press books, with
// no notice. While it takes no connection the press is refused with the server and the port to
// check, and neither the SQL nor the driver's words.
TEST_P(ReservaVentas, ALostServerIsToldWithItsAddressAndItsReturnServes)
{
    if (!isPostgres())
        GTEST_SKIP() << "solo un servidor PostgreSQL termina las sesiones de otro";
    enMesa(QStringLiteral("4"));
    cutConnection();
    v->bBoton_Click(0);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
    EXPECT_EQ(filas(1, QStringLiteral("4")).size(), 1u);

    auto otra = secondConnection();
    // A database's connections are shut from another database of the server.
    ConnectionSettings ajustes = db().settings();
    const QString base = ajustes.database;
    ajustes.database = QStringLiteral("postgres");
    ajustes.schema.clear();
    Db servidor;
    ASSERT_TRUE(servidor.open(ajustes).ok());
    const QVariant pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).value();
    const Status cierra = servidor.runScript(
        QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false;").arg(base));
    ASSERT_TRUE(cierra.ok()) << cierra.error().toStdString();
    auto fin = otra->scalar(
        QStringLiteral("SELECT pg_terminate_backend(CAST(? AS INTEGER), 10000)"), { pid });
    ASSERT_TRUE(fin.ok() && fin->toBool()) << fin.error().toStdString();
    v->bBoton_Click(0);
    ASSERT_TRUE(
        servidor.runScript(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true;").arg(base))
            .ok());
    ASSERT_EQ(dialogos.size(), 1) << dialogos.join(u'\n').toStdString();
    EXPECT_TRUE(dialogos[0].contains(
        QStringLiteral("No se puede conectar con el servidor PostgreSQL \"%1\", puerto ")
            .arg(db().settings().dataSource.section(u':', 0, 0))))
        << dialogos[0].toStdString();
    for (const char *palabra : { "SELECT", "INSERT", "QPSQL", "FATAL", "allow" })
        EXPECT_FALSE(dialogos[0].contains(QLatin1String(palabra), Qt::CaseInsensitive))
            << dialogos[0].toStdString();
    ASSERT_TRUE(db().reconnect().ok());
    EXPECT_EQ(filas(1, QStringLiteral("4")).size(), 1u);
}

// This screen (terminal B) and terminal A (a second connection) both typed 30 and "Nueva Mesa";
// A booked first. B's press is refused once and books nothing: B's dish can never be charged on
// A's ticket, and B is left without a table.
TEST_P(ReservaVentas, ANewTableAnotherTerminalBookedFirstIsRefused)
{
    Param.lBloqueaAperturaMesas = QStringLiteral("0");
    enMesa(QString());
    v->cPanta->setText(QStringLiteral("30"));
    v->bNuevaMesa->press();
    ASSERT_EQ(v->cMesa->caption(), QStringLiteral("30"));
    ASSERT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();

    auto terminalA = secondConnection();
    data::LineaTira deA;
    deA.departamento = 1;
    deA.mesa = QStringLiteral("30");
    deA.categoria = 1;
    deA.codigo = 11;
    deA.idKuz = QStringLiteral("A");
    auto r = data::ReservaLineaRetenida(
        *terminalA, deA, 1, data::ListaReserva::Boton, QStringLiteral("A"));
    ASSERT_TRUE(r.ok() && r->has_value()) << r.error().toStdString();

    // Under the notice nothing of the refused table shows: no table, no lines, no price, no
    // covers.
    QString bajoAviso;
    Modal::script([&](QDialog &d) {
        bajoAviso = v->cMesa->caption() + u'/'
            + (v->dxDBGrid1->isHidden() ? QStringLiteral("-") : QStringLiteral("lineas")) + u'/'
            + v->lTotal->text() + u'/' + v->cComensales->caption();
        responde(d);
    });
    v->bBoton_Click(0);
    Modal::script([this](QDialog &d) { responde(d); });
    EXPECT_EQ(bajoAviso, QStringLiteral("/-/") + v->lTotal->text() + u'/');
    EXPECT_EQ(v->lTotal->text(), data::textoTotal(Importe()));
    EXPECT_EQ(dialogos, QStringList { QStringLiteral("KUZ: Mesa Bloqueada por otro Usuario") });
    EXPECT_TRUE(v->cMesa->caption().isEmpty());
    EXPECT_TRUE(v->dxDBGrid1->isHidden());
    auto lineas = db().query(QStringLiteral(
        "SELECT Codigo, BloqueadaPor FROM TiraAbierta WHERE Mesa = '30' ORDER BY Secuencia"));
    ASSERT_TRUE(lineas.ok());
    ASSERT_EQ(lineas->size(), 1);
    EXPECT_EQ(lineas->at(0).value(0).toInt(), 11);
    EXPECT_EQ(lineas->at(0).value(1).toString(), QStringLiteral("A"));

    // Typed again, the table is refused at once, as any table A holds.
    dialogos.clear();
    v->cPanta->setText(QStringLiteral("30"));
    v->bNuevaMesa->press();
    EXPECT_EQ(dialogos, QStringList { QStringLiteral("KUZ: Mesa Bloqueada por otro Usuario") });
    EXPECT_TRUE(v->cMesa->caption().isEmpty());
}

// Every way the sales screen writes lines on a table, as this screen (terminal B) on the new
// table 95: on a table nobody else holds, every line of it is then held by B, whatever the first
// line; once terminal A (a second connection) booked first, the same writing is refused once and
// writes nothing, and A's line stays A's.
TEST_P(ReservaVentas, EveryWayOfWritingLinesOnATableHoldsIt)
{
    sql(QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, Precio3, "
        "ObligaDescripcion, Desactivado, ActivoSelecTarifas, EsCombo, OrdenPlatoCocina) VALUES "
        "(1, 15, 'Entrecot de ternera', 18, 0, 0, 0, 0, 0, 0), "
        "(1, 16, 'Al punto', 0, 0, 0, 0, 0, 0, 0), (1, 17, 'Salsa pimienta', 0.10, 0, 0, 0, 0, 0, "
        "0);"
        "INSERT INTO Combos (IdCategoria, IdProducto, Automatico, Categoria, Codigo, Orden, "
        "Unidades) VALUES (2, 20, 1, 1, 11, 1, 1), (2, 20, 1, 1, 10, 2, 1);"
        "INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, Codigo, "
        "Descripcion, Orden, Unidades) VALUES (1, 15, 1, 1, 16, 'Al punto', 1, 1), "
        "(1, 15, 2, 1, 17, 'Salsa pimienta', 2, 1);"));
    Param.lNoCargaPrecioVentaAtributos = 0;
    struct Camino
    {
        const char *nombre;
        int dpto;
        std::function<void()> escribe;
        bool lineaMenu = false; // a set-menu line of B's, booked before the hold was on
    };
    const Camino caminos[] = {
        { "a product button", 1, [this] { v->bBoton_Click(0); } },
        { "covers typed: the service line per cover", 2,
            [this] {
                respuestas[QStringLiteral("frmNum")] = QStringLiteral("2");
                v->cComensales_Click();
            } },
        { "the service line as a share of the total", 3,
            [this] { v->anadeServicio(Importe::fromText(QStringLiteral("0.30")).value()); } },
        { "a combo's components", 1, [this] { v->InsertaLineasCombo(2, 20, 1); } },
        { "a dish's choices", 1, [this] { v->InsertaLineasAtributos(1, 15, 1); } },
        { "a choice picked in the options", 1,
            [this] {
                QString persona;
                v->InsertaPlatoMenu(
                    1, 17, 0, QStringLiteral("frmAtrib"), false, Importe(), 1, 1, persona);
            } },
        { "a set menu's dishes loaded", 1,
            [this] {
                auto *combos = Forms::get<sales::frmACombos>();
                combos->frm = v;
                combos->nID_Menu = db().scalar(QStringLiteral("SELECT MIN(ID) FROM TiraAbierta "
                                                              "WHERE Mesa = '95' AND Codigo = 20"))
                                       ->toLongLong();
                combos->bAceptar_Click();
                Forms::unload<sales::frmACombos>();
            },
            true },
    };
    for (const Camino &c : caminos) {
        for (const bool otro : { false, true }) {
            SCOPED_TRACE(std::string(c.nombre) + (otro ? ", A booked first" : ""));
            sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM TiraAbiertaMenu;"));
            enMesa(QStringLiteral("95"), c.dpto);
            if (c.lineaMenu)
                sql(QStringLiteral(
                    "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                    "Categoria, Codigo, Unidades, Importe, Edo, Moneda, nMesaOrden, IDKuz) VALUES "
                    "(1, '95', 1, 2, 2, 20, 1, 15, 'Abierta', 'EUR', 95, 'B');"
                    "INSERT INTO TiraAbiertaMenu (Departamento, Secuencia, Mesa, Comensales, "
                    "Categoria, Codigo, Unidades, Importe, ID, Edo, Moneda, ID_Origen) SELECT 1, "
                    "2, '95', 2, 1, 15, 1, 0, ID, 'Abierta', 'EUR', ID FROM TiraAbierta;"));
            auto terminalA = secondConnection();
            if (otro) {
                data::LineaTira deA;
                deA.departamento = c.dpto;
                deA.mesa = QStringLiteral("95");
                deA.categoria = 1;
                deA.codigo = 11;
                deA.idKuz = QStringLiteral("A");
                auto r = data::ReservaLineaRetenida(
                    *terminalA, deA, 1, data::ListaReserva::Boton, QStringLiteral("A"));
                ASSERT_TRUE(r.ok() && r->has_value()) << r.error().toStdString();
            }
            dialogos.clear();
            cIDKuz = QStringLiteral("B");
            c.escribe();
            // Read as terminal A sees the table.
            auto lineas = terminalA->query(
                QStringLiteral(
                    "SELECT Codigo, Bloqueada, COALESCE(BloqueadaPor, '') FROM TiraAbierta WHERE "
                    "Departamento = ? AND Mesa = '95' ORDER BY Secuencia"),
                { c.dpto });
            ASSERT_TRUE(lineas.ok()) << lineas.error().toStdString();
            QStringList vistas;
            for (const QSqlRecord &l : *lineas)
                vistas << l.value(0).toString() + u' ' + l.value(1).toString() + u' '
                        + l.value(2).toString();
            if (otro) {
                EXPECT_EQ(vistas.join(u','),
                    c.lineaMenu ? QStringLiteral("20 1 A,11 1 A") : QStringLiteral("11 1 A"));
                EXPECT_EQ(dialogos.filter(QStringLiteral("Bloqueada")),
                    QStringList { QStringLiteral("KUZ: Mesa Bloqueada por otro Usuario") });
                EXPECT_TRUE(v->cMesa->caption().isEmpty());
                continue;
            }
            EXPECT_GE(vistas.size(), c.lineaMenu ? 2 : 1) << dialogos.join(u'\n').toStdString();
            for (const QString &l : vistas)
                EXPECT_TRUE(l.endsWith(QStringLiteral(" 1 B"))) << l.toStdString();
            EXPECT_TRUE(dialogos.filter(QStringLiteral("Bloqueada")).isEmpty())
                << dialogos.join(u'\n').toStdString();
        }
    }
}

// The first service: terminal B opens 95 and types 2 covers, which writes the service line
// alone. The table is B's from that line: terminal A can neither book on it nor take it to
// charge it, and B goes on booking.
TEST_P(ReservaVentas, TheCoversServiceLineHoldsANewTable)
{
    enMesa(QStringLiteral("95"), 2);
    respuestas[QStringLiteral("frmNum")] = QStringLiteral("2");
    v->cComensales_Click();
    auto terminalA = secondConnection();
    auto servicio = terminalA->first(QStringLiteral(
        "SELECT COUNT(*), MIN(Bloqueada), MIN(BloqueadaPor), MAX(BloqueadaPor), SUM(Unidades) "
        "FROM TiraAbierta WHERE Departamento = 2 AND Mesa = '95'"));
    ASSERT_TRUE(servicio.ok() && servicio->has_value());
    EXPECT_EQ(servicio.value()->value(0).toInt(), 1);
    EXPECT_EQ(servicio.value()->value(1).toInt(), 1);
    EXPECT_EQ(servicio.value()->value(2).toString(), QStringLiteral("B"));
    EXPECT_EQ(servicio.value()->value(3).toString(), QStringLiteral("B"));
    EXPECT_EQ(servicio.value()->value(4).toDouble(), 2.0);

    data::LineaTira croquetas;
    croquetas.departamento = 2;
    croquetas.mesa = QStringLiteral("95");
    croquetas.categoria = 1;
    croquetas.codigo = 11;
    croquetas.desc = QStringLiteral("Croquetas caseras");
    croquetas.idKuz = QStringLiteral("A");
    auto deA = data::ReservaLineaRetenida(
        *terminalA, croquetas, 1, data::ListaReserva::Boton, QStringLiteral("A"));
    ASSERT_TRUE(deA.ok()) << deA.error().toStdString();
    EXPECT_FALSE(deA->has_value());
    EXPECT_TRUE(data::BloqueaMesa(*terminalA, 2, QStringLiteral("95"), QStringLiteral("A")));

    v->bBoton_Click(0);
    auto lineas = terminalA->query(QStringLiteral(
        "SELECT Codigo, Bloqueada, BloqueadaPor FROM TiraAbierta WHERE Departamento = 2 AND "
        "Mesa = '95' ORDER BY Secuencia"));
    ASSERT_TRUE(lineas.ok());
    ASSERT_EQ(lineas->size(), 2);
    EXPECT_EQ(lineas->at(0).value(0).toInt(), 10);
    EXPECT_EQ(lineas->at(1).value(0).toInt(), 1);
    for (const QSqlRecord &l : *lineas) {
        EXPECT_EQ(l.value(1).toInt(), 1);
        EXPECT_EQ(l.value(2).toString(), QStringLiteral("B"));
    }
}

// What the screen shows of the table in use and the open tables, as text.
std::string pantallaMesa(sales::fKUZ &v)
{
    std::string out;
    const auto filas = [&out](const char *nombre, const RecordSet &r) {
        out += std::string(nombre) + ":\n";
        for (int f = 0; f < r.rowCount(); ++f) {
            const QSqlRecord &fila = r.record(f);
            for (int i = 0; i < fila.count(); ++i)
                out += (fila.fieldName(i) + u'=' + fila.value(i).toString() + u' ').toStdString();
            out += "\n";
        }
    };
    filas("lines", *v.Data1);
    filas("rows", *v.Data3);
    filas("tables", *v.Data2);
    out += "current line " + std::to_string(v.Data1->currentRow()) + ", table row "
        + v.Data2->value(QStringLiteral("Mesa")).toString().toStdString() + "\n";
    out += (QStringLiteral("totals ") + v.lTotal->text() + u' ' + v.lTotalIva->text()
        + QStringLiteral(", covers ") + v.cComensales->caption())
               .toStdString();
    return out;
}

// Presses in a row on a table the screen shows: each adds its line to the grid, which then
// shows what a reload would, lines, open tables and totals. A first line, another terminal's
// line and a hold that marks the table's lines still show as a reload would. Where the press
// only adds its line, it reads no line but the new ones: an earlier line changed from elsewhere
// shows as it was read until the table is read again.
TEST_P(ReservaVentas, PressesInARowAddTheirLinesWithoutReloadingTheTable)
{
    struct Caso
    {
        const char *nombre;
        const char *lineas; // rows on table 4 before the screen reads it; none when empty
        const char *bloquea; // lBloqueaAperturaMesas
        bool otroTerminal; // a line booked from elsewhere after the screen read the table
        bool sinRecarga; // every press only adds its line
    };
    const Caso casos[] = {
        { "three lines", "(1, 1, 'B', 0, NULL), (2, 3, 'B', 0, NULL), (3, 2, 'B', 0, NULL)", "0",
            false, true },
        { "a line of another terminal meanwhile", "(1, 1, 'B', 0, NULL), (2, 3, 'B', 0, NULL)", "0",
            true, false },
        { "a new table", "", "0", false, false },
        { "held as it is booked", "(1, 1, 'B', 0, NULL), (2, 1, 'B', 0, NULL)", "2", false, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"
                           "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Categoria, Codigo, Unidades, Importe, Edo, Moneda, nMesaOrden, IDKuz) "
                           "VALUES (1, '7', 1, 2, 1, 11, 1, 9, 'Abierta', 'EUR', 7, 'B');"));
        if (*c.lineas)
            sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Comensales, "
                               "Categoria, Codigo, Importe, Edo, Moneda, nMesaOrden, Secuencia, "
                               "Unidades, IDKuz, Bloqueada, BloqueadaPor) SELECT 1, '4', 2, 1, "
                               "10, 2.456, 'Abierta', 'EUR', 4, column1, column2, column3, "
                               "column4, column5 FROM (VALUES ")
                + QLatin1String(c.lineas) + QStringLiteral(") AS v;"));
        Param.lBloqueaAperturaMesas = QLatin1String(c.bloquea);
        enMesa(QStringLiteral("4"));
        if (c.otroTerminal)
            sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Comensales, Categoria, Codigo, Unidades, Importe, Edo, Moneda, "
                               "nMesaOrden, IDKuz) VALUES (1, '4', 3, 2, 1, 11, 1, 9, 'Abierta', "
                               "'EUR', 4, 'C');"));
        for (int press = 1; press <= 3; ++press) {
            SCOPED_TRACE(press);
            v->cPanta->setText(QString::number(press));
            v->bBoton_Click(0);
            const std::string mostrada = pantallaMesa(*v);
            v->LeeMesas();
            EXPECT_EQ(mostrada, pantallaMesa(*v));
        }
        EXPECT_EQ(v->Data1->rowCount(), int(filas(1, QStringLiteral("4")).size()));
        if (!c.sinRecarga)
            continue;
        sql(QStringLiteral("UPDATE TiraAbierta SET \"Desc\" = 'Caña doble' WHERE Mesa = '4' "
                           "AND Secuencia = 1;"));
        v->bBoton_Click(0);
        EXPECT_EQ(v->Data1->value(0, QStringLiteral("Desc2")).toString(), QStringLiteral("Caña"));
        EXPECT_EQ(v->Data1->rowCount(), int(filas(1, QStringLiteral("4")).size()));
        EXPECT_EQ(v->Data1->value(v->Data1->rowCount() - 1, QStringLiteral("ID")).toLongLong(),
            v->nID_Menu);
        v->LeeMesas();
        EXPECT_EQ(
            v->Data1->value(0, QStringLiteral("Desc2")).toString(), QStringLiteral("Caña doble"));
    }
}

// A plain press on a table with lines, once the session has prepared its reads: on PostgreSQL
// the department's and product's read, the BEGIN and the hold's test go in one round trip, then
// the insert, the hold's marks where tables are held, and the commit with the new lines' read.
TEST_P(ReservaVentas, APlainPressOnATableWithLinesTakesThreeRoundTrips)
{
    for (const int bloqueo : { 0, 1 }) {
        SCOPED_TRACE(bloqueo);
        Param.lBloqueoMesasAbiertas = bloqueo;
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        enMesa(QStringLiteral("4"));
        v->bBoton_Click(0); // the table's first line
        v->bBoton_Click(0);
        const qint64 antes = db().roundTrips();
        v->bBoton_Click(0);
        const qint64 idas = db().roundTrips() - antes;
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
        EXPECT_FALSE(db().inTransaction());
        const auto escritas = filas(1, QStringLiteral("4"));
        ASSERT_EQ(escritas.size(), 3u);
        EXPECT_EQ(difiere(escritas[2], con(kBase, { { "Secuencia", "3" } })), "");
        EXPECT_EQ(v->Data1->rowCount(), 3);
        if (isPostgres()) {
            EXPECT_EQ(idas, 3 + bloqueo);
        }
    }
}

// A press on a table with lines whose product asks something, or ends in a notice: no dialog
// opens with the press's step still open (its locks held), and the press then books its line
// once, as a press that never had the step does, or nothing.
TEST_P(ReservaVentas, APressThatAsksEndsItsStepFirstAndBooksOnce)
{
    using Caso = Pulsacion; // `fila`: the second line
    const Caso casos[] = {
        { "free description typed",
            [](auto &f) { f.respuestas[QStringLiteral("frmDesc")] = QStringLiteral("Sin sal"); }, 1,
            Fila { { "Codigo", "11" }, { "Desc", "Sin sal" }, { "Importe", "9.0000" } },
            { QStringLiteral("frmDesc") } },
        { "tariff picked",
            [](auto &f) { f.respuestas[QStringLiteral("frmSelTarifa")] = QStringLiteral("1"); }, 4,
            Fila { { "Codigo", "14" }, { "Importe", "5.5000" }, { "Tarifa", "" },
                { "Desc", "Vino-Tarifa 2" }, { "DescCombinado", "Tarifa 2" } },
            { QStringLiteral("frmSelTarifa") } },
        { "free price typed",
            [](auto &f) { f.respuestas[QStringLiteral("frmPrecio")] = QStringLiteral("0,1"); }, 5,
            Fila { { "Importe", "0.1000" }, { "Tarifa", "" } }, { QStringLiteral("frmPrecio") } },
        personaPreguntada,
        { "deactivated", {}, 3, std::nullopt,
            { QStringLiteral("Desactivación Articulo de Venta: Producto Desactivado") } },
        { "price query",
            [](auto &f) {
                Param.lVisualizaPrecio = QStringLiteral("1");
                f.v->bTarifa(2)->setValue(true);
            },
            0, std::nullopt, { QStringLiteral("Precio del Producto: Precio: 3,5") } },
    };
    QList<bool> enTransaccion;
    Modal::script([&](QDialog &d) {
        enTransaccion << db().inTransaction();
        responde(d);
    });
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        Param.lVisualizaPrecio = QStringLiteral("0");
        Param.lActivadoPosicionPlatoenKUZ = 0;
        lPreguntaPosicionPlato = false;
        enMesa(QStringLiteral("4"));
        v->bTarifa(0)->setValue(true);
        v->bBoton_Click(0); // the table's first line
        v->bBoton_Click(0);
        dialogos.clear();
        enTransaccion.clear();
        if (c.prepara)
            c.prepara(*this);
        v->bBoton_Click(c.boton);
        EXPECT_EQ(dialogos, c.vistos);
        EXPECT_EQ(enTransaccion, QList<bool>(c.vistos.size(), false));
        EXPECT_FALSE(db().inTransaction());
        const auto escritas = filas(1, QStringLiteral("4"));
        ASSERT_EQ(escritas.size(), c.fila ? 3u : 2u);
        if (c.fila) {
            EXPECT_EQ(difiere(escritas[2], con(con(kBase, { { "Secuencia", "3" } }), *c.fila)),
                "");
        }
        EXPECT_EQ(v->Data1->rowCount(), int(escritas.size()));
    }
}

// The press's first round trip fails at the hold's test (another terminal keeps the table's
// lines locked past the wait): nothing is written, the press is told what a press without that
// round trip is told, and once the lines are free the next press books.
TEST_P(ReservaVentas, APressWhoseFirstRoundTripFailsWritesNothingAndSaysWhy)
{
    if (!isPostgres())
        GTEST_SKIP() << "solo PostgreSQL envía esas lecturas juntas";
    enMesa(QStringLiteral("4"));
    v->bBoton_Click(0);
    v->bBoton_Click(0);
    dialogos.clear();
    auto otra = secondConnection();
    {
        Transaction bloquea(*otra);
        ASSERT_TRUE(bloquea.active());
        ASSERT_TRUE(otra->query(QStringLiteral("SELECT ID FROM TiraAbierta WHERE Mesa = '4' FOR "
                                               "UPDATE"))
                        .ok());
        ASSERT_TRUE(db().exec(QStringLiteral("SET lock_timeout = 100")).ok());
        v->bBoton_Click(0);
        ASSERT_TRUE(db().exec(QStringLiteral("SET lock_timeout = DEFAULT")).ok());
    }
    EXPECT_EQ(dialogos,
        QStringList { QStringLiteral("KUZ: No se ha podido reservar el artículo: Otro terminal "
                                     "está usando estos datos. Vuelva a intentarlo.") });
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(filas(1, QStringLiteral("4")).size(), 2u);
    dialogos.clear();
    v->bBoton_Click(0);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
    EXPECT_EQ(filas(1, QStringLiteral("4")).size(), 3u);
}

// A key whose product has no row any more (its price is the key's) is read by the press on its
// own, inside the press's step on PostgreSQL. The read of its deactivation, whose failure the
// press lets pass, fails on the server: the rest of the press reads (the family's course) and
// books as a press with no step does, one line, and the next press books too.
TEST_P(ReservaVentas, AReadThatFailsInThePressStepLetsThePressBookOnce)
{
    if (!isPostgres())
        GTEST_SKIP() << "solo PostgreSQL abre el paso de la reserva antes de sus lecturas";
    slot(7, 1, 99, "3", "3", "3");
    Param.lPonOrdenPlatosdeFamilia = QStringLiteral("1");
    enMesa(QStringLiteral("4"));
    v->bBoton_Click(0);
    v->bBoton_Click(0);
    dialogos.clear();
    // The deactivation's query alone fails; every other reading of the products goes on.
    sql(QStringLiteral(
        "ALTER TABLE Productos RENAME TO ProductosLeidos;"
        "CREATE FUNCTION kuz_lectura_rota() RETURNS boolean LANGUAGE plpgsql STABLE AS $$ BEGIN "
        "IF current_query() LIKE 'SELECT Desactivado FROM Productos %' OR EXISTS (SELECT 1 FROM "
        "pg_prepared_statements WHERE statement LIKE '%SELECT Desactivado FROM Productos %' AND "
        "current_query() ~* ('^\\s*EXECUTE\\s+' || name || '\\M')) THEN "
        "RAISE EXCEPTION 'lectura rota'; END IF; RETURN true; END $$;"
        "CREATE VIEW Productos AS SELECT * FROM ProductosLeidos WHERE kuz_lectura_rota();"));
    const QString desactivado = QStringLiteral(
        "SELECT Desactivado FROM Productos WHERE IdCategoria = ? AND IdProducto = ? LIMIT 1");
    ASSERT_FALSE(db().first(desactivado, { 1, 99 }).ok());
    ASSERT_FALSE(db().first(desactivado, { 1, 99 }).ok());
    for (const int pulsada : { 1, 2 }) {
        SCOPED_TRACE(pulsada);
        v->bBoton_Click(7);
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
        EXPECT_FALSE(db().inTransaction());
        const auto escritas = filas(1, QStringLiteral("4"));
        ASSERT_EQ(escritas.size(), size_t(2 + pulsada));
        EXPECT_EQ(difiere(escritas.back(),
                      con(kBase,
                          { { "Secuencia", std::to_string(2 + pulsada) }, { "Codigo", "99" },
                              { "Importe", "3.0000" }, { "Orden", "3" } })),
            "");
        EXPECT_EQ(v->Data1->rowCount(), int(escritas.size()));
    }
}

// Two terminals booking on one table at once: every line gets its own number.
TEST_P(ReservaVentas, TwoTerminalsBookDistinctNumbers)
{
    constexpr int kVeces = 100;
    std::barrier salida(2);
    QStringList fallos[2];
    auto terminal = [&](int t) {
        Db suya;
        if (!database().open(suya).ok()) {
            fallos[t] << suya.lastError().describe();
            return;
        }
        data::LineaTira l;
        l.departamento = 1;
        l.mesa = QStringLiteral("4");
        l.categoria = 1;
        l.codigo = 10;
        l.idKuz = QString::number(t);
        for (int i = 0; i < kVeces; ++i) {
            salida.arrive_and_wait();
            auto n = data::secuenciaReserva(suya, 1, l.mesa);
            auto r = n.ok() ? data::insertOpenLine(suya, l, *n, data::ListaReserva::Boton)
                            : Result<data::LineaInsertada>::failureOf(n);
            if (!r.ok())
                fallos[t] << r.error();
        }
        suya.close();
    };
    std::thread a(terminal, 0);
    std::thread b(terminal, 1);
    a.join();
    b.join();
    EXPECT_TRUE(fallos[0].isEmpty()) << fallos[0].join(u'\n').toStdString();
    EXPECT_TRUE(fallos[1].isEmpty()) << fallos[1].join(u'\n').toStdString();
    auto r = db().first(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Secuencia), "
                                       "MAX(CASE WHEN Secuencia = 99 THEN 1 ELSE 0 END) "
                                       "FROM TiraAbierta WHERE Mesa = '4'"));
    ASSERT_TRUE(r.ok() && r->has_value());
    EXPECT_EQ(r.value()->value(0).toInt(), 2 * kVeces);
    EXPECT_EQ(r.value()->value(1).toInt(), 2 * kVeces);
    EXPECT_EQ(r.value()->value(2).toInt(), 0);
}

// Tables not held (lBloqueoMesasAbiertas 0): another terminal books on the table after this
// screen read it. The charge key first reads that line onto the screen and tells it, opening no
// charge; pressed again, with every line shown, it charges.
TEST_P(ReservaVentas, AChargeNeverTakesLinesTheScreenDoesNotShow)
{
    Param.lBloqueoMesasAbiertas = 0;
    enMesa(QStringLiteral("4"));
    v->bBoton_Click(1);
    ASSERT_EQ(v->Data3->rowCount(), 1);
    dialogos.clear();
    auto otro = secondConnection();
    data::LineaTira deOtro;
    deOtro.departamento = 1;
    deOtro.mesa = QStringLiteral("4");
    deOtro.categoria = 1;
    deOtro.codigo = 10;
    deOtro.idKuz = QStringLiteral("A");
    ASSERT_TRUE(data::insertOpenLine(*otro, deOtro, 2, data::ListaReserva::Boton).ok());

    v->bCobro_Click();
    ASSERT_EQ(dialogos.size(), 1) << dialogos.join(u'\n').toStdString();
    EXPECT_TRUE(dialogos[0].contains(QStringLiteral("otro terminal ha añadido")))
        << dialogos[0].toStdString();
    EXPECT_EQ(v->Data3->rowCount(), 2);
    EXPECT_EQ(v->Data1->rowCount(), 2);

    // Every line shown: the charge goes on to its window (which this site cannot open, and
    // says so).
    dialogos.clear();
    v->bCobro_Click();
    EXPECT_FALSE(dialogos.isEmpty());
    EXPECT_TRUE(dialogos.filter(QStringLiteral("otro terminal")).isEmpty())
        << dialogos.join(u'\n').toStdString();
}

// Tables not held: another terminal charges the table (its lines go) after this screen read
// it, or takes one of its lines away. "Cobrar" says so in Spanish and opens no charge; a table
// with nothing left is let go.
TEST_P(ReservaVentas, AChargeOfATableChangedElsewhereSaysSoAndOpensNothing)
{
    Param.lBloqueoMesasAbiertas = 0;
    auto otro = secondConnection();
    struct Caso
    {
        const char *nombre;
        const char *cambio;
        const char *aviso;
        const char *mesa;
        int lineas;
    };
    const Caso casos[] = {
        { "cobrada en otro terminal", "DELETE FROM TiraAbierta WHERE Mesa = '4'",
            "KUZ: La mesa 4 ya no tiene líneas abiertas: otro terminal la ha cobrado o ha quitado "
            "sus líneas.",
            "", 0 },
        { "una línea quitada en otro terminal",
            "DELETE FROM TiraAbierta WHERE Mesa = '4' AND Secuencia = 1",
            "KUZ: La mesa 4 ha cambiado en otro terminal: ya no tiene todas las líneas que se "
            "mostraban. Revísela y vuelva a cobrar.",
            "4", 1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = '4';"));
        enMesa(QStringLiteral("4"));
        v->bBoton_Click(1);
        v->bBoton_Click(1);
        ASSERT_EQ(v->Data3->rowCount(), 2);
        dialogos.clear();
        ASSERT_TRUE(otro->exec(QString::fromUtf8(c.cambio)).ok());
        v->bCobro_Click();
        EXPECT_EQ(dialogos, QStringList { QString::fromUtf8(c.aviso) });
        EXPECT_EQ(v->cMesa->caption(), QString::fromLatin1(c.mesa));
        EXPECT_EQ(v->Data3->isEmpty() ? 0 : v->Data3->rowCount(), c.lineas);
    }
}

// What the booking hands the price dialogs, and that each opening gets a dialog of its own.
TEST_P(ReservaVentas, ThePriceDialogsOpenWithTheButtonAndAreDiscarded)
{
    enMesa(QStringLiteral("4"));
    QString prefijado;
    Modal::script([&](QDialog &d) {
        auto &p = static_cast<sales::frmPrecio &>(d);
        prefijado = p.cDescripción->text();
        p.cDescripción->setText(QStringLiteral("0,10"));
        p.bAceptar->press();
    });
    v->bBoton_Click(5);
    EXPECT_EQ(prefijado, QStringLiteral("9,99"));
    EXPECT_FALSE(Forms::loaded<sales::frmPrecio>());

    // The picker: the product's sample and the keys black on white with the catalogue's prices as
    // money.
    QString muestra, codigo, precios;
    Modal::script([&](QDialog &d) {
        auto &t = static_cast<sales::frmSelTarifa &>(d);
        muestra = t.cDesc->caption() + u'|' + t.lMuestra->text();
        codigo = t.cCódigo->caption() + u'|' + QString::number(t.cCategoría);
        for (int i = 0; i < 3; ++i)
            precios += t.lBoton(i)->text() + u'|';
        t.bBoton(1)->press();
    });
    v->bBoton_Click(4);
    Modal::script({});
    EXPECT_EQ(codigo, QStringLiteral("14|1"));
    EXPECT_EQ(muestra, v->lBoton(4)->text() + u'|' + v->lBoton(4)->text());
    EXPECT_EQ(precios, QStringLiteral("4,00|5,50|4,00|"));
    EXPECT_FALSE(Forms::loaded<sales::frmSelTarifa>());
    const auto escritas = filas(1, QStringLiteral("4"));
    ASSERT_EQ(escritas.size(), 2u);
    EXPECT_EQ(escritas[0].at("Importe"), "0.1000");
    EXPECT_EQ(escritas[1].at("Importe"), "5.5000");
    EXPECT_EQ(escritas[1].at("Desc"), "Vino-Tarifa 2");
}

KUZ_INSTANTIATE_DB_TEST(ReservaVentas);

} // namespace
