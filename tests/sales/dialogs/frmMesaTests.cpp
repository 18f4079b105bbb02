// The table details dialog over the sales screen's table: what it shows, its pickers, the one
// statement of its accept over every line of the table, the input it refuses, a failed save,
// and the discount choice with the club amount it works out from the lines.
#include "sales/dialogs/frmMesa.h"

#include "common/Numeros.h"
#include "customers/DialogosClientes.h"
#include "customers/frmDescuentos.h"
#include "dialogs/frmIntroCam.h"
#include "hotel/EnlaceHotel.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/RecordSet.h"
#include "sales/fKUZ.h"
#include "sales/transfer/frmTrasp.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/EnlaceHotelFalso.h"
#include "support/MesaVentas.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QComboBox>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace frm_mesa_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::sales::frmMesa;
using kuz::test::t;

const char *const kGuest = "GARCIA PEREZ, ANA (R-881)";

// Department 1 "Restaurante", prices with VAT at 10 %. Table 5: Entrecot (food) 1 x 36,6663 and
// Vino (drink) 1 x 11,011, bases 33,333 and 10,01 net of VAT, and Entrecot 1 x 50 that takes
// no discount; its lines hold covers 3, waiter 4, room 204 and an earlier discount (12,5 %,
// food and drink 5 %, club 2, segment 2, discount 3). Table 6: one line without room, state or
// discount. Table 5 of department 2 must never change. Waiters 2, 4 and 7 "Pepe" work in
// department 1. Discounts of segment 1 "Clientes": 5 "Cliente/20" at 15 % and 6 "Socio", a club
// discount of food 10 % and drink 5 %.
class MesaDetalles : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        parametros = Param;
        test::parametrosPantallaVentas();
        Param.lPideOpcionesDto = QStringLiteral("0");
        Param.lFenko = QStringLiteral("0");
        Param.nCodDpto = 1;
        cIDKuz = QStringLiteral("B");
        Clock::set(QDateTime(QDate(2028, 2, 29), QTime(21, 30)));
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA) VALUES "
            "(1, 'Restaurante', 10, 1), (2, 'Terraza', 10, 1);"
            "INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (2, 'Ana'), (4, 'Luis'), "
            "(7, 'Pepe');"
            "INSERT INTO Personal_Departamentos (IdCodPersonal, IdDepartamento) VALUES (2, 1), "
            "(4, 1), (7, 1);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo) VALUES "
            "(1, 1, 'Entrecot', 0), (1, 2, 'Vino', 1);"
            "INSERT INTO SegmentoVentaDtos (ID_SEGMENTO, Descripcion) VALUES (0, 'Sin segmento'), "
            "(1, 'Clientes');"
            "INSERT INTO Descuentos (IdCodigoDto, Descripcion, Valor, Manual, DtoClub, Comida, "
            "Bebida, Fk_CodSegmento) VALUES (5, 'Cliente/20', 15, 0, 0, 0, 0, 1), "
            "(6, 'Socio', 0, 0, 1, 10, 5, 1);"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, Unidades, "
            "Importe, NoAplicaDto, Comensales, Camarero, Habitacion, Nombre, Nom0, Dto, DtoComida, "
            "DtoBebida, DtoClub, SegmentoDto, fk_CodDescuento, Edo, Moneda, nMesaOrden) VALUES "
            "(1, '5', 1, 1, 1, 1, 36.6663, 0, 3, 4, '204', 'Antiguo', 'Antiguo', 12.5, 5, 5, 2, "
            "'2', 3, 'Abierta', 'EUR', 5),"
            "(1, '5', 2, 1, 2, 1, 11.011, 0, 3, 4, '204', 'Antiguo', 'Antiguo', 12.5, 5, 5, 2, "
            "'2', 3, 'Abierta', 'EUR', 5),"
            "(1, '5', 3, 1, 1, 1, 50, 1, 3, 4, '204', 'Antiguo', 'Antiguo', 12.5, 5, 5, 2, '2', 3, "
            "'Abierta', 'EUR', 5),"
            "(1, '6', 1, 1, 1, 1, 3, 0, 1, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL, NULL, 'EUR', 6),"
            "(2, '5', 1, 1, 1, 1, 3, 0, 9, 9, '900', 'Otro', 'Otro', 1, 1, 1, 1, '1', 1, "
            "'Abierta', 'EUR', 5);"));
        hotel_ = std::make_shared<test::EnlaceHotelFalso>();
        hotel_->huespedes = { { QStringLiteral("204"), QString::fromUtf8(kGuest) },
            { QStringLiteral("301"), hotel::kHabitacionLibre } };
        hotel::InstalaEnlaceHotel(hotel_);
        customers::registraDialogosClientes({});
        v = Forms::get<sales::fKUZ>();
        v->frm = v;
        Modal::script([this](QDialog &d) { responde(d); });
    }
    void TearDown() override
    {
        Modal::script({});
        hotel::InstalaEnlaceHotel(nullptr);
        Param = parametros;
        DbTest::TearDown();
    }

    void responde(QDialog &d)
    {
        const QString n = d.objectName();
        if (n == u"frmMesa") {
            auto &m = static_cast<frmMesa &>(d);
            if (enMesa)
                enMesa(m);
            abierta = m.isVisible();
            if (abierta)
                m.bCancelar->press();
            return;
        }
        dialogos << test::textoDialogo(d);
        if (test::tecleaSiEsTeclado(d, tecleos))
            return;
        if (n == u"frmIntroCam") {
            auto &picker = static_cast<dialogs::frmIntroCam &>(d);
            for (int i = 0; i < dialogs::frmIntroCam::kTeclas; ++i)
                if (picker.codigo(i) == camarero) {
                    picker.bCamarero(i)->press();
                    return;
                }
            d.reject();
            return;
        }
        if (n == u"frmDescuentos") {
            auto &picker = static_cast<customers::frmDescuentos &>(d);
            tituloDescuentos = picker.windowTitle();
            for (const auto &[lista, texto] : { std::pair { picker.CmbSegmentos, segmento },
                     std::pair { picker.cmbAuto, descuento } }) {
                if (texto.isEmpty())
                    continue;
                const int i = lista->findText(texto);
                ASSERT_GE(i, 0) << texto.toStdString();
                lista->setCurrentIndex(i);
                emit lista->textActivated(texto);
            }
            (cancelaDescuentos ? picker.bCancelar : picker.bAceptar)->press();
            return;
        }
        d.reject();
    }

    // The sales screen on `mesa` of department 1: waiter 2, 2 covers, timers running.
    void enMesa_(const char *mesa)
    {
        test::enMesaVentas(*v, QString::fromLatin1(mesa), 1);
        v->Timer2->setEnabled(true);
        v->TimerTurno->setEnabled(true);
        dialogos.clear();
        abierta = false;
    }
    // "Ver" on the sales screen with `accion` run on the table dialog.
    void abre(const char *mesa, std::function<void(frmMesa &)> accion)
    {
        enMesa_(mesa);
        enMesa = std::move(accion);
        v->bVerMesa->press();
        enMesa = {};
    }

    // The lines of a table as "Comensales|Camarero|Habitacion|Nombre|Nom0|Dto|DtoComida|
    // DtoBebida|DtoClub|SegmentoDto|fk_CodDescuento", in number order.
    QStringList cabecera(const char *mesa, int dpto = 1)
    {
        QStringList r;
        auto q = db().query(QStringLiteral("SELECT Comensales, Camarero, Habitacion, Nombre, Nom0, "
                                           "Dto, DtoComida, DtoBebida, DtoClub, SegmentoDto, "
                                           "fk_CodDescuento FROM TiraAbierta WHERE Departamento "
                                           "= ? AND Mesa = ? ORDER BY Secuencia"),
            { dpto, QString::fromLatin1(mesa) });
        EXPECT_TRUE(q.ok()) << q.error().toStdString();
        const auto texto = [](const QVariant &x) {
            return x.isNull() ? QStringLiteral("Null") : x.toString().trimmed();
        };
        const auto importe = [](const QVariant &x) {
            return x.isNull()
                ? QStringLiteral("Null")
                : common::ImporteLlano(Importe::fromVariant(x).valueOr(Importe::max()));
        };
        for (const auto &f : q.valueOr({}))
            r << QStringList { texto(f.value(0)), texto(f.value(1)), texto(f.value(2)),
                texto(f.value(3)), texto(f.value(4)), importe(f.value(5)), importe(f.value(6)),
                importe(f.value(7)), importe(f.value(8)), texto(f.value(9)), texto(f.value(10)) }
                     .join(u'|');
        return r;
    }
    // Every line of table 5 (department 1) as `linea`, and department 2's table untouched.
    void mesa5Es(const QString &linea, int lineas = 3)
    {
        EXPECT_EQ(t(cabecera("5")), t(QStringList(lineas, linea)));
        EXPECT_EQ(t(cabecera("5", 2)), "9|9|900|Otro|Otro|1|1|1|1|1|1");
    }
    static QString guest() { return QString::fromUtf8(kGuest); }

    TerminalParams parametros;
    std::shared_ptr<test::EnlaceHotelFalso> hotel_;
    sales::fKUZ *v = nullptr;
    std::function<void(frmMesa &)> enMesa;
    bool abierta = false;
    QStringList dialogos;
    QStringList tecleos;
    QString camarero; // the waiter key the picker's script presses
    QString segmento, descuento; // the discount picker's picks
    bool cancelaDescuentos = false;
    QString tituloDescuentos;

    const QString antes5 = QStringLiteral("3|4|204|Antiguo|Antiguo|12,5|5|5|2|2|3");
};

// The dialog shows the screen's table and the first line's room (looked up once), discount and
// state; its discount members start empty, the club keys hidden, the timers off. A line without
// room, state or discount shows nothing, "Abierta" and 0. Cancel writes nothing.
TEST_P(MesaDetalles, ShowsTheTableFromTheScreenAndItsFirstLine)
{
    struct Caso
    {
        const char *mesa;
        const char *vista;
        QStringList consultas;
    };
    const Caso casos[] = {
        { "5", "5|1|Restaurante|2|2|204|GARCIA PEREZ, ANA (R-881)|Abierta|12,5", { "204" } },
        { "6", "6|1|Restaurante|2|2|||Abierta|0", {} },
    };
    bool captura = true;
    for (const Caso &c : casos) {
        hotel_->consultas.clear();
        QString vista;
        abre(c.mesa, [&](frmMesa &m) {
            if (captura)
                test::guardaEnPantalla(m, QStringLiteral("frmMesaDetalles"));
            captura = false;
            vista = QStringList { m.cMesa->caption(), m.cCodDpto->caption(),
                m.cDepartamento->caption(), m.cComensales->text(), m.cCamarero->text(),
                m.cHabitación->text(), m.cNombre->caption(), m.cEdo->caption(), m.cNDto->text() }
                        .join(u'|');
            EXPECT_EQ(t(m.windowTitle()), "Detalles de la Mesa ");
            EXPECT_EQ(
                t(QStringList { m.lComida->caption(), m.lBebida->caption(), m.cDtoClub->caption(),
                    QString::number(m.TipoDtoPersonal), m.TipoCodSegmento }),
                "0|0|0|0|");
            EXPECT_FALSE(m.Check1->isChecked());
            EXPECT_TRUE(m.bClub->isHidden() && m.bDtoMP->isHidden());
            EXPECT_FALSE(v->Timer2->enabled() || v->TimerTurno->enabled());
            m.bCancelar->press();
        });
        EXPECT_EQ(t(vista), c.vista) << c.mesa;
        EXPECT_EQ(t(hotel_->consultas), t(c.consultas)) << c.mesa;
        EXPECT_FALSE(abierta);
        EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
    }
    mesa5Es(antes5);
    EXPECT_EQ(t(cabecera("6")), "1|2|Null|Null|Null|Null|Null|Null|Null|Null|Null");
}

// The accept writes every column on every line of the table, also a line another terminal added
// while the dialog was open: the shown values, and the discount members as they stand (0 and
// empty, replacing the earlier ones). The guest stored is whatever the lookup answered. Empty
// covers or waiter leave those columns as they were. The customer flag follows Check1, and the
// screen reads the table again.
TEST_P(MesaDetalles, AcceptWritesEveryColumnOnEveryLineOfTheTable)
{
    struct Caso
    {
        const char *nombre;
        const char *mesa;
        std::function<void(frmMesa &)> cambia;
        QString linea;
        int lineas;
    };
    const QString g = guest();
    const Caso casos[] = {
        // First, while the lines still hold their own covers and waiter.
        { "comensales y camarero vacíos", "5",
            [](frmMesa &m) {
                m.cComensales->setText(QString());
                m.cCamarero->setText(QStringLiteral("  "));
            },
            "3|4|204|" + g + "|" + g + "|12,5|0|0|0||0", 3 },
        { "sin cambios", "5", {}, "2|2|204|" + g + "|" + g + "|12,5|0|0|0||0", 4 },
        { "sin habitación", "6", {}, "2|2||||0|0|0|0||0", 1 },
        { "habitación libre", "5", [](frmMesa &m) { m.cHabitación->setText("301"); },
            "2|2|301|Habitación Libre...|Habitación Libre...|12,5|0|0|0||0", 4 },
        { "sin conexión", "5", [](frmMesa &m) { m.cHabitación->setText("999"); },
            "2|2|999|No hay Conexión con Front Office...|No hay Conexión con Front "
            "Office...|12,5|0|0|0||0",
            4 },
        { "descuento con coma", "5", [](frmMesa &m) { m.cNDto->setText("7,5"); },
            "2|2|204|" + g + "|" + g + "|7,5|0|0|0||0", 4 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql("DELETE FROM TiraAbierta WHERE Secuencia = 4;"
            "UPDATE TiraAbierta SET Habitacion = '204' WHERE Departamento = 1 AND Mesa = '5'");
        v->cDatosCliente = true;
        abre(c.mesa, [&](frmMesa &m) {
            if (c.cambia)
                c.cambia(m);
            if (c.lineas == 4)
                sql("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, "
                    "Unidades, Importe, Comensales, Camarero, Edo, Moneda) VALUES (1, '5', 4, 1, "
                    "2, 1, 2, 8, 8, 'Abierta', 'EUR')");
            m.bAceptar->press();
        });
        EXPECT_FALSE(abierta);
        EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
        EXPECT_EQ(t(cabecera(c.mesa)), t(QStringList(c.lineas, c.linea)));
        EXPECT_EQ(t(cabecera("5", 2)), "9|9|900|Otro|Otro|1|1|1|1|1|1");
        EXPECT_FALSE(v->cDatosCliente);
        // Read again by the screen once the dialog closed.
        EXPECT_EQ(v->Data3->rowCount(), c.lineas);
    }
}

// The pickers: the covers keypad from its key, its label and its field; the room upper-cased,
// then edited on the keyboard, each change looked up; the waiter picker's key; Check1 ticked
// opens the customer dialog and marks the customer's data for the ticket, unticked it opens
// nothing.
TEST_P(MesaDetalles, PickersFillTheirFields)
{
    camarero = QStringLiteral("7");
    tecleos = QStringList { "4", "6", "8", "204" };
    QStringList vistos;
    abre("6", [&](frmMesa &m) {
        m.bNum->press();
        vistos << m.cComensales->text();
        QTest::mouseClick(m.lCódigo, Qt::LeftButton);
        vistos << m.cComensales->text();
        QTest::mouseClick(m.cComensales, Qt::LeftButton);
        vistos << m.cComensales->text();
        m.cHabitación->setText(QStringLiteral("a12"));
        m.bNum2->press();
        vistos << m.cHabitación->text() + u'=' + m.cNombre->caption();
        m.bCamarero->press();
        vistos << m.cCamarero->text();
        m.Check1->click(); // ticked
        m.Check1->click(); // unticked: nothing opens
        m.Check1->click();
        m.bAceptar->press();
    });
    EXPECT_EQ(t(vistos), t(QStringList { "4", "6", "8", "204=" + guest(), "7" }));
    EXPECT_EQ(t(hotel_->consultas), "a12|A12|204");
    EXPECT_EQ(t(dialogos), "frmNum|frmNum|frmNum|frmTeclado|frmIntroCam|frmCli|frmCli");
    EXPECT_EQ(
        t(cabecera("6")), t(QStringList { "8|7|204|" + guest() + "|" + guest() + "|0|0|0|0||0" }));
    EXPECT_TRUE(v->cDatosCliente);
}

// What cannot be written is told, nothing is written and the dialog stays open with the input.
TEST_P(MesaDetalles, InputThatCannotBeWrittenIsToldAndWritesNothing)
{
    struct Caso
    {
        const char *campo;
        const char *texto;
        const char *aviso;
    };
    const char *comensales = "Detalles de la Mesa: Los comensales deben ser un número entero, 0 "
                             "o mayor.";
    const Caso casos[] = {
        { "cComensales", "abc", comensales },
        { "cComensales", "-1", comensales },
        { "cComensales", "2,5", comensales },
        { "cComensales", "99999999999", comensales },
        { "cCamarero", "x1", "Detalles de la Mesa: El código de camarero debe ser un número." },
        { "cHabitación", "1234567890123456789012345",
            "Detalles de la Mesa: La habitación no puede tener más de 20 caracteres." },
    };
    for (const Caso &c : casos) {
        v->cDatosCliente = true;
        bool sigue = false;
        QString texto;
        abre("5", [&](frmMesa &m) {
            auto *campo = m.findChild<QLineEdit *>(QString::fromUtf8(c.campo));
            ASSERT_TRUE(campo);
            campo->setText(QString::fromUtf8(c.texto));
            m.bAceptar->press();
            sigue = m.isVisible();
            texto = campo->text();
        });
        EXPECT_EQ(t(dialogos), c.aviso) << c.texto;
        EXPECT_TRUE(sigue) << c.texto;
        EXPECT_EQ(t(texto), c.texto);
        mesa5Es(antes5);
        EXPECT_TRUE(v->cDatosCliente);
    }
}

// A save the database refuses is told with its reason; no line changes and the dialog stays.
TEST_P(MesaDetalles, AFailedSaveIsToldAndWritesNothing)
{
    if (isPostgres()) {
        sql("CREATE FUNCTION prueba_falla() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'prueba "
            "de fallo'; END $$ LANGUAGE plpgsql");
        sql("CREATE TRIGGER PruebaFallo BEFORE UPDATE ON TiraAbierta FOR EACH ROW WHEN "
            "(NEW.Secuencia = 3) EXECUTE FUNCTION prueba_falla()");
    } else {
        sql("CREATE TRIGGER PruebaFallo BEFORE UPDATE ON TiraAbierta WHEN NEW.Secuencia = 3 "
            "BEGIN SELECT RAISE(ABORT, 'prueba de fallo'); END");
    }
    bool sigue = false;
    abre("5", [&](frmMesa &m) {
        m.bAceptar->press();
        sigue = m.isVisible();
    });
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].startsWith(
        "Detalles de la Mesa: No se han podido grabar los datos de la mesa: "))
        << t(dialogos);
    EXPECT_TRUE(dialogos[0].contains("prueba de fallo")) << t(dialogos);
    EXPECT_TRUE(sigue);
    mesa5Es(antes5);
}

// The transfer key hands the table to the transfer dialog and closes without saving what was
// changed here.
TEST_P(MesaDetalles, TheTransferClosesWithoutSaving)
{
    QStringList traspaso;
    Modal::script([&](QDialog &d) {
        if (auto *tr = qobject_cast<sales::frmTrasp *>(&d)) {
            traspaso = QStringList { tr->cMesa->caption(), tr->cEdo->caption(),
                tr->cCodDpto->caption(), tr->cDepartamento->caption(), tr->cCodDpto2->caption(),
                tr->cDepartamento2->caption() };
            tr->bCancelar->press();
            return;
        }
        responde(d);
    });
    abre("5", [&](frmMesa &m) {
        m.cComensales->setText(QStringLiteral("9"));
        m.bTraspaso->press();
    });
    EXPECT_FALSE(abierta);
    EXPECT_EQ(t(traspaso), "5|Abierta|1|Restaurante|1|Restaurante");
    mesa5Es(antes5);
}

// Without discount options the key and a touch on the field both type the percentage on the
// keypad, stored with the club figures at 0.
TEST_P(MesaDetalles, TheKeypadTypesTheDiscountWithoutOptions)
{
    tecleos = QStringList { "7,5", "10" };
    QString tras;
    abre("5", [&](frmMesa &m) {
        QTest::mouseClick(m.cNDto, Qt::LeftButton);
        tras = m.cNDto->text();
        m.bNum3->press();
        m.bAceptar->press();
    });
    EXPECT_EQ(t(dialogos), "frmNum|frmNum");
    EXPECT_EQ(t(tras), "7,5");
    mesa5Es("2|2|204|" + guest() + "|" + guest() + "|10|0|0|0||0");
}

// With discount options the picker opens from the key and from the field. A plain percentage
// leaves the club figures at 0 and the club amount as it was; a club discount turns the
// percentage into 0 and sets the club amount from the lines (bases 33,333 and 10,01: 3,33 +
// 0,50); no discount chosen reads 0; a cancel still recomputes from the lines as they are now.
TEST_P(MesaDetalles, TheDiscountPickerAndTheClubAmount)
{
    Param.lPideOpcionesDto = QStringLiteral("1");
    struct Caso
    {
        const char *nombre;
        const char *segmento;
        const char *descuento;
        bool campo; // the field instead of the key
        const char *vista; // cNDto|lComida|lBebida|cDtoClub|TipoDtoPersonal|TipoCodSegmento
        const char *linea;
    };
    const Caso casos[] = {
        { "porcentaje", "Clientes", "Cliente/20", false, "15|0|0|0|5|1",
            "2|2|204|GARCIA PEREZ, ANA (R-881)|GARCIA PEREZ, ANA (R-881)|15|0|0|0|1|5" },
        { "socio", "Clientes", "Socio", true, "0|10|5|3,83|6|1",
            "2|2|204|GARCIA PEREZ, ANA (R-881)|GARCIA PEREZ, ANA (R-881)|0|10|5|3,83|1|6" },
        { "sin asignar", "", "", false, "0|0|0|0|0|",
            "2|2|204|GARCIA PEREZ, ANA (R-881)|GARCIA PEREZ, ANA (R-881)|0|0|0|0||0" },
    };
    for (const Caso &c : casos) {
        segmento = QString::fromUtf8(c.segmento);
        descuento = QString::fromUtf8(c.descuento);
        QString vista;
        abre("5", [&](frmMesa &m) {
            if (c.campo)
                QTest::mouseClick(m.cNDto, Qt::LeftButton);
            else
                m.bNum3->press();
            vista = QStringList { m.cNDto->text(), m.lComida->caption(), m.lBebida->caption(),
                m.cDtoClub->caption(), QString::number(m.TipoDtoPersonal), m.TipoCodSegmento }
                        .join(u'|');
            m.bAceptar->press();
        });
        EXPECT_EQ(t(dialogos), "frmDescuentos") << c.nombre;
        EXPECT_EQ(t(tituloDescuentos), "Opciones de Descuento (%)");
        EXPECT_EQ(t(vista), c.vista) << c.nombre;
        mesa5Es(QString::fromUtf8(c.linea));
    }

    // The club discount, then a food line of 11,00 (10,00 net) booked elsewhere and the picker
    // cancelled: 4,33 + 0,50.
    QStringList clubes;
    abre("5", [&](frmMesa &m) {
        segmento = QStringLiteral("Clientes");
        descuento = QStringLiteral("Socio");
        m.bNum3->press();
        clubes << m.cDtoClub->caption();
        sql("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, "
            "Unidades, Importe, Edo, Moneda) VALUES (1, '5', 4, 1, 1, 1, 11, 'Abierta', 'EUR')");
        cancelaDescuentos = true;
        m.bNum3->press();
        clubes << m.cDtoClub->caption() + u'|' + m.cNDto->text();
    });
    EXPECT_EQ(t(clubes), "3,83|4,83|0");
}

// Where the picker shows the club key (lFenko on), it computes the club amount again from the
// lines and the percentages; the board key has no action.
TEST_P(MesaDetalles, TheClubKeyComputesTheAmountAgain)
{
    Param.lPideOpcionesDto = QStringLiteral("1");
    Param.lFenko = QStringLiteral("1");
    segmento = QStringLiteral("Clientes");
    descuento = QStringLiteral("Socio");
    QStringList vistos;
    abre("5", [&](frmMesa &m) {
        m.bNum3->press();
        test::guardaEnPantalla(m, QStringLiteral("frmMesaSocio"));
        vistos << QStringList { m.bClub->isVisible() ? "socio" : "-",
            m.bDtoMP->isVisible() ? "pension" : "-", m.lComida->caption(), m.lBebida->caption(),
            m.cDtoClub->caption() }
                      .join(u'|');
        // The table discount now counts: k = 0,9 on food, each drink share to cents.
        m.cNDto->setText(QStringLiteral("10"));
        auto *club = m.findChild<TouchButton *>(QStringLiteral("bClub"));
        ASSERT_TRUE(club);
        club->press();
        vistos << m.cDtoClub->caption();
        m.bAceptar->press();
    });
    // 10 % of 29,9997 and 5 % of 9,01 (10,01 less 10 %): 3,00 + 0,45.
    EXPECT_EQ(t(vistos), "socio|-|10|5|3,83|3,45");
    // This mode writes no discount or segment code.
    mesa5Es("2|2|204|" + guest() + "|" + guest() + "|10|10|5|3,45||0");
}

KUZ_INSTANTIATE_DB_TEST(MesaDetalles);

} // namespace frm_mesa_tests
