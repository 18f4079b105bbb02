#include "app/main/MenuAreas.h"
#include "app/main/MenuPrin.h"
#include "app/main/frmPwd.h"
#include "app/startup/EnlacesApp.h"
#include "app/startup/Main.h"
#include "common/EstadoVentas.h"
#include "common/Traduce.h"
#include "data/lookups/Hoteles.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmCam2.h"
#include "dialogs/frmNum.h"
#include "documents/FrmAnalisis.h"
#include "maintenance/EnlacesMantenimiento.h"
#include "maintenance/frmPerso.h"
#include "plans/FrmPlan.h"
#include "platform/core/Clock.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/Pantallazo.h"
#include "support/ProgramasFalsos.h"
#include "support/TestEnvironment.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace kuz;
using namespace kuz::app;
using namespace kuz::common;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::app::MenuPrin;

namespace {

// What a stand-in area window saw when it was opened.
struct Apertura
{
    // Name under which the opener was registered, so it tells which of two windows a shared item
    // chose, such as frmCli or frmAbonados.
    QString ventana;
    // The caller handed to the window: the menu itself for some items, null for those that pass
    // none. It is compared by address and never dereferenced here.
    QWidget *frm = nullptr;
    // Empty when the item passes no report kind, false for the X listing and true for the Z one.
    // The optional keeps "not passed" apart from false.
    std::optional<bool> lZ;
    // The menu's pointer at the moment of opening. It has to be taken then, because the busy shape
    // is gone once the click returns.
    Qt::CursorShape puntero = Qt::ArrowCursor;
};

// Every dialog the menu opens, answered: the prompt grants or refuses, the keypad types a
// code or is cancelled, notices and message boxes are recorded.
struct Dialogos
{
    // While this is unset the script works the real prompt instead: it presses the staff button,
    // which brings up the picker and perhaps the keypad. A test of the password path must
    // therefore leave it empty.
    std::optional<bool> concede; // the prompt's answer when answered by hand
    // When empty the picker is rejected, which counts as nobody chosen. A test's function must end
    // by closing the dialog, since the click that opened it is still waiting.
    std::function<void(QDialog &)> picker; // the real staff picker, when set
    // May hold digits, a comma and a minus sign, the characters that the key mapping below can
    // press.
    std::optional<QString> clave; // keypad: typed text; unset cancels
    QStringList avisos; // notices as "title|message"
    QStringList cajas; // message boxes' texts
    QStringList preguntas; // yes/no questions as "title|message" ...
    bool respuesta = true; // ... and the answer each gets
    // Copied from the global when the prompt appears, so it shows the area the item had set by
    // then. One entry per prompt, which also makes its size the count of prompts.
    QStringList areas; // cOrigenLlamada at each prompt
    QStringList ventanas; // the real windows a test lets open, by name ...
    QStringList abiertas; // ... and those that opened, as "name|caption"
    // Counts keypads opened. Nothing here sets it back, so a test that checks it per case zeroes
    // it itself.
    int teclados = 0;

    // Installs one function that answers dialogs by object name. Because that function may itself
    // open another dialog, it can be entered again while an outer call is still running. It
    // captures this object by address, so the object has to stay alive while the script can be
    // called.
    void instala()
    {
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (n == QLatin1String("frmAviso")) {
                // The cast is unchecked and rests on the object name alone: a dialog of another
                // class that carried this name would be read as the wrong type.
                avisos << d.windowTitle() + QLatin1Char('|')
                        + static_cast<dialogs::frmAviso &>(d).cMsg->caption();
                d.accept();
            } else if (n == QLatin1String("frmMsgBox")) {
                auto &caja = static_cast<dialogs::frmMsgBox &>(d);
                // The question is recorded before a button is pressed, and the dialog's own button
                // is used rather than accept(), so its click handler decides the result as it
                // would for a person.
                preguntas << d.windowTitle() + QLatin1Char('|') + caja.cMsg->caption();
                (respuesta ? caja.bAceptar : caja.bCancelar)->press();
            } else if (n == QLatin1String("MsgBox")) {
                cajas << static_cast<QMessageBox &>(d).text();
                d.accept();
            } else if (n == QLatin1String("frmPwd")) {
                areas << cOrigenLlamada;
                if (concede) {
                    // The short cut ends the prompt without using its buttons, so the global
                    // verdict is written here along with the dialog result. Left out, the verdict
                    // of an earlier prompt could be taken for this one.
                    lPermisoConcedido = *concede;
                    d.done(*concede ? QDialog::Accepted : QDialog::Rejected);
                } else {
                    auto &pwd = static_cast<app::frmPwd &>(d);
                    // Pressing the staff button opens the picker inside this call, and the script
                    // answers that picker and any keypad before press() returns.
                    pwd.bCamarero->press();
                    // After a refusal the prompt is still open and has to be closed by hand; after
                    // a grant it may already have closed itself. Either sign of being open,
                    // visible or current modal, leads to the close button.
                    if (d.isVisible() || Modal::current() == &d)
                        pwd.bCerrar2->press();
                }
            } else if (n == QLatin1String("frmCam2")) {
                if (picker)
                    picker(d);
                else
                    d.reject();
            } else if (n == QLatin1String("frmNum")) {
                ++teclados;
                auto &teclado = static_cast<dialogs::frmNum &>(d);
                if (clave) {
                    // Turns the text into key presses: digits press the key of their own value,
                    // the comma key 12 and the minus key 11. The text "12,5" presses 1, 2, 12, 5,
                    // and "-3" presses 11, 3. Another character would give digitValue() -1, which
                    // is no key.
                    for (QChar c : *clave) {
                        if (c == QLatin1Char(','))
                            teclado.pressKey(12);
                        else if (c == QLatin1Char('-'))
                            teclado.pressKey(11);
                        else
                            teclado.pressKey(c.digitValue());
                    }
                    // An empty but set text reaches this line with no key pressed, which is a
                    // confirmed blank and not a cancelled keypad.
                    teclado.bAceptar->press();
                } else {
                    teclado.bCancelar->press();
                }
            } else if (ventanas.contains(n)) {
                // Name and caption are noted first and the window is closed at once, so the click
                // that opened it can go on and the test can check that it was unloaded.
                abiertas << n + QLatin1Char('|') + d.windowTitle();
                d.reject();
            } else {
                // A dialog nobody expected fails the test without stopping it, and is then
                // rejected so that the waiting click returns and the run does not hang.
                ADD_FAILURE() << "diálogo inesperado " << n.toStdString();
                d.reject();
            }
        });
    }
};

// Renders the widget to a PNG in the capture folder. A picture that cannot be written fails the
// test; the contents of the picture are not compared with anything.
void fotografia(QWidget &w, const QString &nombre)
{
    EXPECT_TRUE(
        w.grab().save(QDir(test::carpetaCapturas()).filePath(nombre + QStringLiteral(".png"))));
}

// Fixture shared by the tests below. It holds the dialog script, the list of recorded openings and
// the names it registered, and gives helpers to tap an item by caption and to read what the side
// bar shows.
class MainMenu : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The flags the window reads, off as a new terminal has them.
        for (QString *p : { &Param.lBloqueaMantenimientos, &Param.lBloqueaTodoMenosTickets,
                 &Param.lBloqueaTodoMenosEstadistica, &Param.lControlPresencia,
                 &Param.lVerGridVentas, &Param.lCopiaSeguridad, &Param.lTest, &Param.lTarjeta,
                 &Param.lBrakumel, &Param.lFuerzaCierreSesionPDA, &Param.lPosicionTopLogo,
                 &Param.lPosicionLeftLogo })
            *p = QStringLiteral("0");
        // The tests name items by their Spanish caption, so they start in language 1. The other
        // two values are read back later: ID 7 in status panel 6, and hotel 1 as the key of the
        // row whose name goes into the window title.
        lIdiomaActual = 1;
        cIDKuz = QStringLiteral("7");
        lCodigoHotel = QStringLiteral("1");
        // Walks the menu's own table, so a new item with a window gets a recorder without a change
        // here. Items with a null window name are skipped, as they have nothing to register.
        for (const auto &g : app::menuPrincipal()) {
            for (const auto &item : g.items) {
                if (item.ventana)
                    registra(QString::fromLatin1(item.ventana));
            }
        }
        // "Clientes" opens one of these two depending on Param.lBrakumel, so both are registered
        // by name whatever the table says.
        for (const char *v : { "frmAbonados", "frmCli" })
            registra(QString::fromLatin1(v));
        m_dialogos.instala();
    }

    void TearDown() override
    {
        // The recorders capture this fixture, while the registry belongs to the application and
        // outlives it. They are taken out first and the real openers put back after, so no later
        // opening can call into a destroyed fixture.
        for (const QString &v : m_registradas)
            app::quitaVentanaArea(v);
        registraVentanasMenu();
        // Tests install hooks that write to their own local variables, so the hook is emptied
        // before another test can trigger it.
        setExitHook({});
        DbTest::TearDown();
    }

    // Registers an opener that adds a record and returns at once, as if the window had been opened
    // and closed. The name is captured by value because the caller's string may be a temporary.
    void registra(const QString &ventana)
    {
        m_registradas << ventana;
        app::registraVentanaArea(ventana, [this, ventana](const app::AperturaArea &a) {
            m_aperturas.push_back({ ventana, a.frm, a.lZ, menu()->cursor().shape() });
        });
    }

    // Returns the loaded menu, or builds it when none is loaded. Pointers taken from it die with
    // Forms::unload, and the next call gives a fresh window that runs its load code again.
    MenuPrin *menu() { return Forms::get<MenuPrin>(); }

    // Taps the item whose Spanish caption is `caption` in group `grupo`.
    void toca(int grupo, const char *caption)
    {
        // The group number is used both for the menu's table and for the side bar, where groups
        // keep their index even when hidden.
        const auto &items = app::menuPrincipal()[size_t(grupo)].items;
        for (size_t i = 0; i < items.size(); ++i) {
            if (QString::fromUtf8(items[i].caption) == QString::fromUtf8(caption)) {
                // The item may have moved up after removals: find its button by caption.
                SideBar *bar = menu()->dxSideBar1;
                // Buttons are compared by translated caption because the bar shows the
                // translation. With language 2 and "Parámetros" translated as "Settings", asking
                // for "Parámetros" presses the button that reads "Settings".
                for (int b = 0; b < bar->itemCount(grupo); ++b) {
                    QString texto = QString::fromUtf8(caption);
                    if (bar->itemCaption(grupo, b) == common::Traduce(texto, lIdiomaActual)) {
                        // The click runs the prompt, the opening and the notices to their end
                        // before it returns, so callers can check the recorded lists straight
                        // after.
                        bar->clickItem(grupo, b);
                        return;
                    }
                }
            }
        }
        // Reached when the table has no such caption in the group and also when the item exists
        // but its button was removed at load. It fails the test but lets it go on, so a check that
        // follows may fail as well.
        ADD_FAILURE() << "no hay " << caption;
    }

    // Captions of the visible groups in side bar order. It builds the menu if none is loaded, so
    // the settings under test must be in place before the call.
    QStringList gruposVisibles()
    {
        QStringList out;
        for (int g = 0; g < menu()->dxSideBar1->groupCount(); ++g) {
            if (menu()->dxSideBar1->groupVisible(g))
                out << menu()->dxSideBar1->groupCaption(g);
        }
        return out;
    }

    // Reads the buttons left in the listings group, whether or not the group itself is visible.
    // Hiding a group and removing its items are separate effects.
    QStringList itemsListados()
    {
        QStringList out;
        for (int i = 0; i < menu()->dxSideBar1->itemCount(app::kGrupoListados); ++i)
            out << menu()->dxSideBar1->itemCaption(app::kGrupoListados, i);
        return out;
    }

    // Fills the staff table with five people whose rights and passwords differ, so that the areas
    // list different people and the prompt can be tried with and without a password.
    void staff()
    {
        // 1 maintenance with a password, 2 listings only, 3 products without a password,
        // 4 nothing, 5 maintenance and listings.
        struct P
        {
            int codigo;
            const char *nombre;
            const char *clave;
            int mante, productos, listados;
        };
        // The last three numbers are the rights for maintenance, products and listings. Code 1 has
        // all of them and code 4 none, which should keep code 4 out of every list. The apostrophe
        // in code 3 also exercises names that would break a query built by joining text.
        const P personas[] = {
            { 1, "Administrador", "1111", 1, 1, 1 },
            { 2, "María López", "2222", 0, 0, 1 },
            { 3, "O'Brien", nullptr, 0, 1, 0 },
            { 4, "Lucía", nullptr, 0, 0, 0 },
            { 5, "Carmen", "5555", 1, 0, 1 },
        };
        for (const P &p : personas) {
            // Passwords are stored hashed, and a person without one gets a database null and not
            // an empty text. The null carries the string type so that the driver knows what it is
            // binding.
            const auto r = db().exec(
                QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, Clave, IdCodDpto, "
                               "Mantenimiento, ManteProductos, PermiteListados) "
                               "VALUES (?, ?, ?, 1, ?, ?, ?)"),
                { p.codigo, QString::fromUtf8(p.nombre),
                    p.clave ? QVariant(Crypto::hashPassword(QString::fromLatin1(p.clave)))
                            : QVariant(QMetaType::fromType<QString>()),
                    p.mante, p.productos, p.listados });
            // A failed ASSERT leaves this helper and not the calling test, which carries on with
            // fewer people; the message then explains the failures that follow.
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }

    Dialogos m_dialogos;
    // Openings in the order they happened. Tests clear it between steps so that index 0 is the
    // step being checked.
    std::vector<Apertura> m_aperturas;
    QStringList m_registradas;
};

// Every item of the menu, in and out of administrator mode: the area handed to the prompt,
// whether it was asked, and the window opened with its members.
TEST_P(MainMenu, EveryItemOpensItsWindowBehindItsGate)
{
    struct Caso
    {
        int grupo;
        const char *item;
        const char *ventana;
        const char *area; // nullptr: no prompt in normal mode
        bool siempre; // the prompt is asked also in administrator mode
        bool frm;
        std::optional<bool> lZ;
    };
    // One row per item: group, caption, window, area handed to the prompt, whether administrator
    // mode still asks, whether the menu is passed as caller, and the report kind. The 27 rows run
    // twice, in normal and in administrator mode.
    const Caso casos[] = {
        { 1, "Categorías", "frmCateg", "Productos", false, true, {} },
        { 1, "Productos", "frmProd", "Productos", false, false, {} },
        { 1, "Paneles", "frmCfgPa", "Productos", false, false, {} },
        { 1, "SubPaneles", "frmSubP", "Productos", false, false, {} },
        { 2, "Listado X", "frmX", nullptr, false, false, false },
        { 2, "Listado Z", "frmX", nullptr, false, false, true },
        { 2, "Cuadre Caja", "frmRecuento", nullptr, false, false, {} },
        { 3, "Tickets Emitidos", "FrmAnalisis", "Estadistica", false, false, {} },
        { 3, "Facturas Detallado", "frmFec", "Estadistica", false, false, {} },
        { 3, "Listado Cierre Pasado", "frmCier", "Estadistica", false, false, {} },
        { 3, "Estadísticas", "FrmEsta", "Estadistica", false, false, {} },
        { 4, "Departamentos", "frmManD", "Mantenimiento", false, false, {} },
        { 4, "Formas de Pago", "frmPagos", "Mantenimiento", false, false, {} },
        { 4, "Camareros", "frmPerso", "Mantenimiento", false, false, {} },
        { 4, "Parámetros", "frmPara2", "Mantenimiento", false, false, {} },
        { 4, "Planning Mesas", "FrmPlan", "Mantenimiento", false, true, {} },
        { 4, "Clientes", "frmCli", "Mantenimiento", false, true, {} },
        { 4, "Parámetros Especiales", "frmPara3", "Mantenimiento", true, false, {} },
        { 4, "Control Presencial", "frmUsuario", "Mantenimiento", true, true, {} },
        { 4, "Ofertas", "frmOfertas", "Mantenimiento", true, true, {} },
        { 4, "Invitaciones", "frmInvi", "Invitaciones", true, true, {} },
        // The stock items name no area: the prompt is asked with the one it had.
        { 5, "Familias", "frmFamilia", "antes", false, false, {} },
        { 5, "Platos", "frmArti", "antes", false, false, {} },
        { 5, "Entradas/Salidas", "frmEntSal", "antes", false, false, {} },
        { 6, "CashDro", "frmCashDro", "Mantenimiento", true, true, {} },
        { 6, "TicketBai", "frmTicketBai", "Mantenimiento", true, true, {} },
        { 6, "Veri*Factu", "frmVerifactu", "Mantenimiento", true, true, {} },
    };
    menu();
    m_dialogos.concede = true;
    for (bool administrador : { false, true }) {
        for (const Caso &c : casos) {
            const std::string nombre = std::string(c.item) + (administrador ? " (admin)" : "");
            lAdministrador = administrador;
            // A marker that no item writes. It proves that an item which asks nothing leaves the
            // area alone, and that the stock items prompt with whatever was there before.
            cOrigenLlamada = QStringLiteral("antes");
            m_dialogos.areas.clear();
            m_aperturas.clear();
            toca(c.grupo, c.item);
            // "Listado X" has no area and is not asked in either mode; "Clientes" is asked in
            // normal mode alone; "Ofertas" is asked in both.
            const bool pregunta = c.area && (c.siempre || !administrador);
            // A fatal check, because the next lines read the first area and would fail on an empty
            // list.
            ASSERT_EQ(m_dialogos.areas.size(), pregunta ? 1 : 0) << nombre;
            if (pregunta)
                EXPECT_EQ(m_dialogos.areas.first(), QString::fromLatin1(c.area)) << nombre;
            else
                EXPECT_EQ(cOrigenLlamada, QStringLiteral("antes")) << nombre;
            // Exactly one opening: zero would make the index below invalid, and two would mean
            // that the click was dispatched twice.
            ASSERT_EQ(m_aperturas.size(), 1u) << nombre;
            EXPECT_EQ(m_aperturas[0].ventana, QString::fromLatin1(c.ventana)) << nombre;
            EXPECT_EQ(m_aperturas[0].frm, c.frm ? static_cast<QWidget *>(menu()) : nullptr)
                << nombre;
            EXPECT_EQ(m_aperturas[0].lZ, c.lZ) << nombre;
            EXPECT_TRUE(m_dialogos.avisos.isEmpty()) << nombre;
        }
    }
    // A refused prompt opens nothing.
    lAdministrador = false;
    // The last item tried above was granted, so this also shows that an old grant does not carry
    // over to a refused prompt.
    m_dialogos.concede = false;
    m_aperturas.clear();
    toca(4, "Formas de Pago");
    EXPECT_TRUE(m_aperturas.empty());
    EXPECT_FALSE(lPermisoConcedido);
}

// The two tax integrations open their real windows, behind the maintenance password also in
// administrator mode, and not when the password is refused.
// "Planning Mesas" opens the floor-plan designer itself, behind the maintenance prompt, on the
// plans of the sales screen's department; it is gone once it closes.
TEST_P(MainMenu, PlanningMesasOpensTheFloorPlanDesigner)
{
    // Swaps the recorder of this one window for the real opener. The click then builds the actual
    // designer, whose name must be listed in ventanas or the script reports it as unexpected.
    app::quitaVentanaArea(QStringLiteral("FrmPlan"));
    registraVentanasMenu();
    // The plan belongs to the department that DptoVentas() returns and not to a fixed number, so
    // the row matches whatever department the fixture sets up.
    db().exec(QStringLiteral("INSERT INTO PlanosDepartamentos (IdDepartamento, IdSala, "
                             "Descripcion) VALUES (?, 1, 'Salón')"),
        { common::DptoVentas().toInt() });
    m_dialogos.ventanas = { QStringLiteral("FrmPlan") };
    m_dialogos.concede = true;
    menu();
    toca(4, "Planning Mesas");
    EXPECT_EQ(m_dialogos.areas, QStringList({ QStringLiteral("Mantenimiento") }));
    EXPECT_EQ(m_dialogos.abiertas,
        QStringList({ QStringLiteral("FrmPlan|Diseñador Planning de "
                                     "Mesas") }));
    // Message boxes and notices are both checked, and their texts are joined into the failure
    // message so that a database error shown by the window can be read in the test log.
    EXPECT_TRUE(m_dialogos.cajas.isEmpty()) << m_dialogos.cajas.join(u'/').toStdString();
    EXPECT_TRUE(m_dialogos.avisos.isEmpty()) << m_dialogos.avisos.join(u'/').toStdString();
    EXPECT_FALSE(Forms::loaded<plans::FrmPlan>());
}

// "Paneles" opens the department's panels, not "Opción no disponible".
TEST_P(MainMenu, PanelesOpensThePanelWindow)
{
    app::quitaVentanaArea(QStringLiteral("frmCfgPa"));
    registraVentanasMenu();
    db().exec(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES "
                             "(?, 'Bar')"),
        { common::DptoVentas().toInt() });
    // The window has products to place only with a family.
    db().exec(QStringLiteral(
        "INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (1, 'Entrantes')"));
    // Lets the real window through the script, which records its caption and rejects it. The
    // caption proves that the panel window itself opened and not the "not available" notice.
    m_dialogos.ventanas = { QStringLiteral("frmCfgPa") };
    m_dialogos.concede = true;
    menu();
    toca(1, "Paneles");
    EXPECT_EQ(
        m_dialogos.abiertas, QStringList({ QStringLiteral("frmCfgPa|Configuración de Paneles") }));
    EXPECT_TRUE(m_dialogos.avisos.isEmpty()) << m_dialogos.avisos.join(u'/').toStdString();
}

// "Camareros" opens the staff window behind the maintenance prompt; it is gone once it closes.
TEST_P(MainMenu, CamarerosOpensTheStaffWindow)
{
    app::quitaVentanaArea(QStringLiteral("frmPerso"));
    registraVentanasMenu();
    db().exec(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES "
                             "(?, 'Bar')"),
        { common::DptoVentas().toInt() });
    m_dialogos.ventanas = { QStringLiteral("frmPerso") };
    m_dialogos.concede = true;
    menu();
    toca(4, "Camareros");
    EXPECT_EQ(m_dialogos.areas, QStringList({ QStringLiteral("Mantenimiento") }));
    EXPECT_EQ(m_dialogos.abiertas, QStringList({ QStringLiteral("frmPerso|Personal") }));
    EXPECT_TRUE(m_dialogos.avisos.isEmpty()) << m_dialogos.avisos.join(u'/').toStdString();
    // The window must be unloaded and not merely hidden, so that the next tap builds it again from
    // current data.
    EXPECT_FALSE(Forms::loaded<maintenance::frmPerso>());
}

// "Tickets Emitidos" opens the ticket history browser itself; it is gone once it closes.
TEST_P(MainMenu, TicketsEmitidosOpensTheTicketHistoryBrowser)
{
    app::quitaVentanaArea(QStringLiteral("FrmAnalisis"));
    registraVentanasMenu();
    m_dialogos.ventanas = { QStringLiteral("FrmAnalisis") };
    m_dialogos.concede = true;
    menu();
    toca(3, "Tickets Emitidos");
    EXPECT_EQ(m_dialogos.abiertas,
        QStringList({ QStringLiteral("FrmAnalisis|Listado de Tickets Emitidos") }));
    EXPECT_TRUE(m_dialogos.avisos.isEmpty()) << m_dialogos.avisos.join(u'/').toStdString();
    EXPECT_FALSE(Forms::loaded<documents::FrmAnalisis>());
}

// Goes through both windows with the prompt granted and refused, four rounds in all. Administrator
// mode is on in each round, and the prompt is still expected once; a refusal must leave the list
// of opened windows empty.
TEST_P(MainMenu, TheTaxIntegrationsOpenTheirWindowsBehindTheMaintenancePassword)
{
    for (const char *v : { "frmTicketBai", "frmVerifactu" })
        app::quitaVentanaArea(QString::fromLatin1(v));
    registraVentanasMenu();
    m_dialogos.ventanas = { QStringLiteral("frmTicketBai"), QStringLiteral("frmVerifactu") };
    menu();
    const struct
    {
        const char *item, *ventana;
    } casos[] = {
        { "TicketBai", "frmTicketBai|Integración TicketBAI" },
        { "Veri*Factu", "frmVerifactu|Integración VERI*FACTU" },
    };
    for (const auto &c : casos) {
        for (bool concede : { true, false }) {
            SCOPED_TRACE(std::string(c.item) + (concede ? " concedido" : " rehusado"));
            lAdministrador = true;
            m_dialogos.concede = concede;
            // Both lists gather entries across rounds, so they are emptied before each tap for the
            // exact comparisons below.
            m_dialogos.areas.clear();
            m_dialogos.abiertas.clear();
            toca(6, c.item); // "Integraciones"
            EXPECT_EQ(m_dialogos.areas, QStringList({ QStringLiteral("Mantenimiento") }));
            EXPECT_EQ(m_dialogos.abiertas,
                concede ? QStringList({ QString::fromUtf8(c.ventana) }) : QStringList());
            EXPECT_TRUE(m_dialogos.avisos.isEmpty()) << m_dialogos.avisos.join(u'/').toStdString();
        }
    }
}

TEST_P(MainMenu, ItemsWithoutTheirWindowSaySoAtOnceAndTheRestDispatchByTranslatedCaption)
{
    // An item whose window is not installed: the notice, no prompt.
    app::quitaVentanaArea(QStringLiteral("frmPagos"));
    // With the opener removed, the tap must end in a notice titled with the item's caption. The
    // prompt would have been granted, so the empty area list shows that the missing window is
    // noticed before anybody is asked for a password.
    menu();
    m_dialogos.concede = true;
    toca(4, "Formas de Pago");
    EXPECT_EQ(
        m_dialogos.avisos, QStringList { QStringLiteral("Formas de Pago|Opción no disponible") });
    EXPECT_TRUE(m_dialogos.areas.isEmpty());
    EXPECT_TRUE(m_aperturas.empty());

    // The sales screen is not installed either until it can return to this window.
    app::quitaVentanaArea(QStringLiteral("fKUZ"));
    m_dialogos.avisos.clear();
    // The menu is shown first because a normal sales entry hides it. Without a sales screen to go
    // to, it has to stay visible or the terminal would be left with no window.
    menu()->showForm();
    toca(0, "KUZ");
    EXPECT_EQ(m_dialogos.avisos, QStringList { QStringLiteral("KUZ|Opción no disponible") });
    EXPECT_TRUE(menu()->isVisible());
    // Captions are translated when the window loads, so the Spanish window is dropped before the
    // language changes.
    Forms::unload<MenuPrin>();

    // In English the captions shown are the translations, and they still dispatch.
    sql(QStringLiteral("INSERT INTO Idiomas (Texto, Idioma2) VALUES ('Parámetros', 'Settings'), "
                       "('Configurar', 'Setup');"));
    lIdiomaActual = 2;
    m_dialogos.avisos.clear();
    EXPECT_EQ(menu()->dxSideBar1->groupCaption(4), QStringLiteral("Setup"));
    // "Parámetros" sits in group 4 after "Departamentos", "Formas de Pago" and "Camareros", hence
    // index 3. Its translated text must still lead to frmPara2.
    EXPECT_EQ(menu()->dxSideBar1->itemCaption(4, 3), QStringLiteral("Settings"));
    menu()->dxSideBar1->clickItem(4, 3);
    ASSERT_EQ(m_aperturas.size(), 1u);
    EXPECT_EQ(m_aperturas[0].ventana, QStringLiteral("frmPara2"));
    // An unknown caption, and a group out of range, do nothing.
    m_aperturas.clear();
    // The handler is called directly with captions no button offers: the Spanish text while
    // English is shown, and group 9 when the last group is 8. Both must end silently, with neither
    // a window nor a notice.
    menu()->dxSideBar1_ItemClick(4, QStringLiteral("Parámetros"));
    menu()->dxSideBar1_ItemClick(9, QStringLiteral("Settings"));
    EXPECT_TRUE(m_aperturas.empty());
    EXPECT_TRUE(m_dialogos.avisos.isEmpty());
}

TEST_P(MainMenu, SalesEntryHidesTheMenuAndStopsTheClock)
{
    registra(QStringLiteral("fKUZ"));
    // Runs the sales entry with the card setting off and on. The one difference expected is
    // Timer2: it ends stopped with "0" and is left running with "1".
    for (const char *tarjeta : { "0", "1" }) {
        Param.lTarjeta = QString::fromLatin1(tarjeta);
        menu()->showForm();
        auto *ventas = Forms::get<sales::fKUZ>();
        // Timer2 and lCarga are set to the opposite of what the entry should leave, otherwise the
        // checks could pass without the menu touching them.
        ventas->Timer2->setEnabled(true);
        ventas->lCarga = false;
        m_aperturas.clear();
        lAdministrador = false;
        toca(0, "KUZ");
        ASSERT_EQ(m_aperturas.size(), 1u);
        EXPECT_EQ(m_aperturas[0].ventana, QStringLiteral("fKUZ"));
        EXPECT_TRUE(m_dialogos.areas.isEmpty());
        EXPECT_FALSE(menu()->isVisible());
        EXPECT_FALSE(menu()->TimerVentas->enabled());
        EXPECT_TRUE(ventas->lCarga);
        EXPECT_EQ(ventas->Timer2->enabled(), QLatin1String(tarjeta) == QLatin1String("1"));
    }
}

TEST_P(MainMenu, ItemsWithTheirOwnRules)
{
    menu();
    m_dialogos.concede = true;
    // "Listado X" after "Listado Z" opens the X report.
    toca(2, "Listado Z");
    toca(2, "Listado X");
    ASSERT_EQ(m_aperturas.size(), 2u);
    // The Z report ran just before, so a report kind left over from it would show here as true.
    EXPECT_EQ(m_aperturas[1].lZ, std::optional<bool>(false));

    // Customers or subscribers by lBrakumel, both with the menu as caller.
    for (const auto &[brakumel, ventana] :
        { std::pair { "0", "frmCli" }, { "1", "frmAbonados" }, { "2,5", "frmAbonados" } }) {
        // Any value tried other than zero selects subscribers, including "2,5" with its decimal
        // comma; "0" selects customers.
        Param.lBrakumel = QString::fromLatin1(brakumel);
        m_aperturas.clear();
        toca(4, "Clientes");
        ASSERT_EQ(m_aperturas.size(), 1u) << brakumel;
        EXPECT_EQ(m_aperturas[0].ventana, QString::fromLatin1(ventana)) << brakumel;
        EXPECT_EQ(m_aperturas[0].frm, menu());
    }

    // Panels and floor plans open under the busy pointer, which goes when they close or when
    // the prompt refuses.
    m_aperturas.clear();
    toca(1, "Paneles");
    toca(4, "Planning Mesas");
    ASSERT_EQ(m_aperturas.size(), 2u);
    // The recorder read the pointer while the window was being opened; the check on the menu's own
    // cursor afterwards shows that it was restored.
    EXPECT_EQ(m_aperturas[0].puntero, Qt::WaitCursor);
    EXPECT_EQ(m_aperturas[1].puntero, Qt::WaitCursor);
    EXPECT_EQ(menu()->cursor().shape(), Qt::ArrowCursor);
    // The refusal is a path of its own: no window ever opens, so the pointer has to be put back
    // without one closing.
    m_dialogos.concede = false;
    toca(1, "Paneles");
    EXPECT_EQ(menu()->cursor().shape(), Qt::ArrowCursor);
    // In administrator mode no prompt is asked: panels open without the hourglass, the floor
    // plans with it.
    lAdministrador = true;
    m_aperturas.clear();
    toca(1, "Paneles");
    toca(4, "Planning Mesas");
    ASSERT_EQ(m_aperturas.size(), 2u);
    EXPECT_EQ(m_aperturas[0].puntero, Qt::ArrowCursor);
    EXPECT_EQ(m_aperturas[1].puntero, Qt::WaitCursor);
    lAdministrador = false;

    // lTest: the diagnostic boxes.
    Param.lTest = QStringLiteral("1");
    m_dialogos.concede = true;
    // The boxes from both taps gather in one list, so the comparison below fixes their order as
    // well as their texts.
    m_dialogos.cajas.clear();
    toca(4, "Departamentos");
    toca(3, "Tickets Emitidos");
    EXPECT_EQ(m_dialogos.cajas,
        (QStringList { QStringLiteral("Verdadero"), QStringLiteral("Voy a cargar Dptos"),
            QStringLiteral("Carga FrmAnalisis") }));
}

TEST_P(MainMenu, LoadRestrictionsHideGroupsAndRemoveListings)
{
    struct Caso
    {
        const char *mantenimientos, *tickets, *estadistica;
        QStringList grupos;
        QStringList listados;
    };
    const QStringList todos
        = { "Tickets Emitidos", "Facturas Detallado", "Listado Cierre Pasado", "Estadísticas" };
    // Columns are the maintenance, tickets and statistics blocks, then the visible groups and the
    // listings left. The first block hides the listings group but keeps its four items. The second
    // keeps "Tickets Emitidos" and the third keeps two others, so both together leave the group
    // visible but empty.
    const Caso casos[] = {
        { "0", "0", "0",
            { "KUZ", "Productos", "Cierre  Dia", "Listados", "Configurar", "Almacen",
                "Integraciones", "Soporte", "Salir" },
            todos },
        { "1", "0", "0", { "KUZ", "Cierre  Dia", "Integraciones", "Soporte", "Salir" }, todos },
        { "0", "1", "0", { "Listados", "Integraciones", "Soporte", "Salir" },
            { "Tickets Emitidos" } },
        { "0", "0", "1", { "Listados", "Soporte", "Salir" },
            { "Facturas Detallado", "Estadísticas" } },
        // An empty value counts as on.
        { "0", "0", "", { "Listados", "Soporte", "Salir" },
            { "Facturas Detallado", "Estadísticas" } },
        { "0", "1", "1", { "Listados", "Soporte", "Salir" }, {} },
        { "1", "1", "1", { "Soporte", "Salir" }, {} },
    };
    for (const Caso &c : casos) {
        // The window reads these flags while it loads. They are set before the first helper call
        // builds it, and the unload at the end of the round makes the next case load again.
        Param.lBloqueaMantenimientos = QString::fromLatin1(c.mantenimientos);
        Param.lBloqueaTodoMenosTickets = QString::fromLatin1(c.tickets);
        Param.lBloqueaTodoMenosEstadistica = QString::fromLatin1(c.estadistica);
        const std::string nombre = std::string(c.mantenimientos) + c.tickets + c.estadistica;
        EXPECT_EQ(gruposVisibles(), c.grupos) << nombre;
        EXPECT_EQ(itemsListados(), c.listados) << nombre;
        Forms::unload<MenuPrin>();
    }
}

TEST_P(MainMenu, LoadCaptionAndAdministratorMode)
{
    sql(QStringLiteral("INSERT INTO Hoteles (CODIGOHOT, NOMHOTEL) VALUES ('1', 'Hotel Playa');"));
    // Loading the menu leaves administrator mode on when the setting is 1 and turns it off for 0
    // and 2, so the setting is not treated as a plain yes or no.
    for (const auto &[pedir, queda] : { std::pair { 0, false }, { 1, true }, { 2, false } }) {
        Param.lPedirUserArranque = pedir;
        lAdministrador = true;
        menu();
        EXPECT_EQ(lAdministrador, queda) << pedir;
        // The hotel name is found through code 1 set by the fixture, and is separated from the
        // program name by exactly ten spaces.
        EXPECT_EQ(menu()->windowTitle(),
            QStringLiteral("Orbanza") + QString(10, QLatin1Char(' '))
                + QStringLiteral("Hotel Playa"));
        Forms::unload<MenuPrin>();
    }
}

// The gate with the real staff picker: who is listed for each area, passwords, refusals.
TEST_P(MainMenu, PromptListsTheAreasStaffAndGrantsOnARightPick)
{
    staff();
    struct Lista
    {
        const char *area;
        std::vector<int> codigos;
        const char *despues;
    };
    // People expected in the picker per area, in code order, and the area left in the global
    // afterwards. "Productos" takes 1 and 3, who have the products right; "Estadistica" takes 1, 2
    // and 5, who have listings. The other areas and the blank one list 1 and 5, who have
    // maintenance. "Estadistica" alone is cleared after use.
    const Lista listas[] = {
        { "Productos", { 1, 3 }, "Productos" },
        { "Mantenimiento", { 1, 5 }, "Mantenimiento" },
        { "Estadistica", { 1, 2, 5 }, "" },
        { "Invitaciones", { 1, 5 }, "Invitaciones" },
        { "", { 1, 5 }, "" },
    };
    for (const Lista &l : listas) {
        std::vector<int> vistos;
        // Reads the rows of the real picker and then cancels it. The prompt's answer is unset in
        // this test, so the script reaches the picker through the prompt's own staff button.
        m_dialogos.picker = [&](QDialog &d) {
            for (const auto &f : static_cast<dialogs::frmCam2 &>(d).filas())
                vistos.push_back(f.IdCodPersonal);
            d.reject();
        };
        cOrigenLlamada = QString::fromUtf8(l.area);
        // A null area leaves the global as set just above, which is how the stock items of the
        // menu are asked. A cancelled picker must count as a refusal.
        EXPECT_FALSE(app::PidePermiso(nullptr, menu())) << l.area;
        EXPECT_EQ(vistos, l.codigos) << l.area;
        EXPECT_EQ(cOrigenLlamada, QString::fromUtf8(l.despues)) << l.area;
    }

    struct Caso
    {
        const char *nombre;
        int fila; // row picked; -1 cancels the picker
        std::optional<QString> clave; // typed on the keypad
        bool concedido;
        int autoriza; // nCamareroAutoriza afterwards
        int teclados;
        QStringList avisos;
    };
    // For "Productos" row 0 is code 1, whose password is 1111, and row 1 is code 3, who has none.
    // A cancelled keypad gives the same notice as a wrong password, while a cancelled list gives
    // no notice and opens no keypad.
    const Caso casos[] = {
        { "clave correcta", 0, QStringLiteral("1111"), true, 1, 1, {} },
        { "clave errónea", 0, QStringLiteral("1112"), false, 77, 1,
            { QStringLiteral("Error|Password erróneo...") } },
        { "teclado cancelado", 0, std::nullopt, false, 77, 1,
            { QStringLiteral("Error|Password erróneo...") } },
        { "sin clave", 1, std::nullopt, true, 3, 0, {} },
        { "lista cancelada", -1, std::nullopt, false, 77, 0, {} },
    };
    for (const Caso &c : casos) {
        // 77 is nobody's code. Finding it unchanged after a refusal proves that the authorising
        // person is written on a grant and not on a mere attempt.
        nCamareroAutoriza = 77;
        m_dialogos.avisos.clear();
        m_dialogos.teclados = 0;
        m_dialogos.clave = c.clave;
        m_dialogos.picker = [&](QDialog &d) {
            auto &p = static_cast<dialogs::frmCam2 &>(d);
            if (c.fila < 0) {
                p.bCancelar->press();
                return;
            }
            // The row is chosen before accepting because the picker acts on its current row. A
            // wrong password brings up the keypad and the notice inside this press, before the
            // visibility check.
            p.dxDBGrid1->moveTo(c.fila);
            p.bAceptar->press();
            // A wrong password leaves the picker open for another try; here the person gives up.
            EXPECT_EQ(p.isVisible(), !c.avisos.isEmpty()) << c.nombre;
            if (p.isVisible())
                p.bCancelar->press();
        };
        EXPECT_EQ(app::PidePermiso("Productos", menu()), c.concedido) << c.nombre;
        EXPECT_EQ(lPermisoConcedido, c.concedido) << c.nombre;
        EXPECT_EQ(nCamareroAutoriza, c.autoriza) << c.nombre;
        EXPECT_EQ(m_dialogos.teclados, c.teclados) << c.nombre;
        EXPECT_EQ(m_dialogos.avisos, c.avisos) << c.nombre;
    }

    // lTest: the caller's name and the code picked.
    Param.lTest = QStringLiteral("1");
    m_dialogos.cajas.clear();
    m_dialogos.picker = [](QDialog &d) {
        auto &p = static_cast<dialogs::frmCam2 &>(d);
        p.dxDBGrid1->moveTo(1);
        p.bAceptar->press();
    };
    EXPECT_TRUE(app::PidePermiso("Productos", menu()));
    // The box names the calling window and the code of row 1, which is person 3. No keypad text
    // matters here, since that person has no password.
    EXPECT_EQ(m_dialogos.cajas, QStringList { QStringLiteral("MenuPrin - 3") });
}

TEST_P(MainMenu, SuperUserSwitchShowsAndHidesTheMaintenanceGroups)
{
    // Removes any row the fixture brought, so the code stored next is the one the window finds. It
    // goes in through ClaveSuperUsuarioParaGuardar, in the form in which it is kept, and not as
    // the bare number 1234.
    sql(QStringLiteral("DELETE FROM Configuracion;"));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Configuracion (PwdSuperUSer) VALUES (?)"),
                        { data::ClaveSuperUsuarioParaGuardar(1234) })
                    .ok());
    const QString titulo = QStringLiteral("********** SUPER USER ***********|");
    const QStringList mantenimiento = { QStringLiteral("Productos"), QStringLiteral("Listados"),
        QStringLiteral("Configurar"), QStringLiteral("Almacen") };
    struct Caso
    {
        const char *bloquea;
        std::optional<QString> codigo;
        bool admin;
        std::optional<bool> visibles; // the maintenance groups; unset: as they were
        const char *aviso;
    };
    // The right code is tried with the groups hidden and wrong ones with the groups shown, so that
    // both directions change something. A fraction, a negative number and one beyond 32 bits all
    // count as wrong codes. Cancelling also ends with administrator mode off, but leaves the
    // groups alone and gives no notice.
    const Caso casos[] = {
        { "1", QStringLiteral("1234"), true, true, "Activado Super Usuario" },
        { "0", QStringLiteral("4321"), false, false, "Desactivado Super Usuario" },
        { "0", QStringLiteral("12,5"), false, false, "Desactivado Super Usuario" },
        { "0", QStringLiteral("-3"), false, false, "Desactivado Super Usuario" },
        { "0", QStringLiteral("99999999999"), false, false, "Desactivado Super Usuario" },
        { "1", std::nullopt, false, std::nullopt, nullptr },
        { "0", std::nullopt, false, std::nullopt, nullptr },
    };
    for (const Caso &c : casos) {
        const std::string nombre
            = std::string(c.bloquea) + " " + c.codigo.value_or("-").toStdString();
        Param.lBloqueaMantenimientos = QString::fromLatin1(c.bloquea);
        lAdministrador = true;
        // State before the keypad: false when the block is "1", true when it is "0". One group
        // stands for all four, since that block hides them together at load. This call also builds
        // the window with the settings just made.
        const bool antes = menu()->dxSideBar1->groupVisible(app::kGrupoProductos);
        m_dialogos.avisos.clear();
        m_dialogos.clave = c.codigo;
        // Clicking the neighbouring panel first shows that the keypad belongs to panel 5 and not
        // to the status bar as a whole.
        menu()->StatusBar1->clickPanel(4); // another panel: nothing
        EXPECT_EQ(m_dialogos.teclados, 0) << nombre;
        menu()->StatusBar1->clickPanel(5);
        EXPECT_EQ(m_dialogos.teclados, 1) << nombre;
        m_dialogos.teclados = 0;
        EXPECT_EQ(lAdministrador, c.admin) << nombre;
        for (const QString &g : mantenimiento)
            EXPECT_EQ(gruposVisibles().contains(g), c.visibles.value_or(antes)) << nombre;
        EXPECT_EQ(m_dialogos.avisos,
            c.aviso ? QStringList { titulo + QString::fromUtf8(c.aviso) } : QStringList {})
            << nombre;
        // The holder keeps no code.
        EXPECT_TRUE(Forms::get<sales::fKUZ>()->cPass->caption().isEmpty());
        Forms::unload<MenuPrin>();
    }
    // With no configuration row every code is wrong.
    sql(QStringLiteral("DELETE FROM Configuracion;"));
    // The same code was right in the first case, so the row's absence is what makes it wrong here.
    m_dialogos.clave = QStringLiteral("1234");
    m_dialogos.avisos.clear();
    menu()->StatusBar1->clickPanel(5);
    EXPECT_EQ(
        m_dialogos.avisos, QStringList { titulo + QStringLiteral("Desactivado Super Usuario") });
}

TEST_P(MainMenu, ClockTicksWhateverWindowWasOpen)
{
    // Two seconds before 02:00 on a night when the clocks go forward, so that elapsed time and
    // wall-clock time come apart later in the test.
    Clock::set(QDateTime(QDate(2026, 3, 29), QTime(1, 59, 58)));
    menu()->showForm();
    // Always shown maximised: its 640 x 480 is only the restored size.
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu()->isMaximized());
    EXPECT_GT(menu()->width(), 640);
    EXPECT_EQ(menu()->HoraActual->caption(), QStringLiteral("01:59:58"));
    EXPECT_TRUE(menu()->TimerVentas->enabled());
    EXPECT_EQ(menu()->TimerVentas->interval(), 1000);
    // Moving the clock does not refresh the window. The tick is fired by hand, which keeps the
    // test free of real waiting.
    Clock::advance(1000);
    menu()->TimerVentas->tick();
    EXPECT_EQ(menu()->HoraActual->caption(), QStringLiteral("01:59:59"));
    EXPECT_EQ(menu()->StatusBar1->panel(6)->text(), QStringLiteral("ID:7 - INI en BBDD"));

    m_dialogos.concede = false;
    toca(4, "Camareros");
    EXPECT_TRUE(menu()->TimerVentas->enabled());
    // Five seconds after 01:59:59 the skipped hour makes the wall clock read 03:00:04, not
    // 02:00:04. This time the activation refreshes the caption, without a tick.
    Clock::advance(5000);
    menu()->activate();
    // Wall-clock time: the clocks went forward at 02:00 that night.
    EXPECT_EQ(menu()->HoraActual->caption(), QStringLiteral("03:00:04"));
    EXPECT_TRUE(menu()->TimerVentas->enabled());
    // Back from the sales screen, the clock goes on ticking.
    registra(QStringLiteral("fKUZ"));
    toca(0, "KUZ");
    EXPECT_FALSE(menu()->TimerVentas->enabled());
    // The sales entry stopped the timer and hid the menu. Coming back must start it again, or the
    // time shown would stay frozen; 300000 ms later it reads 03:05:04.
    menu()->showForm();
    menu()->activate();
    ASSERT_TRUE(menu()->TimerVentas->enabled());
    Clock::advance(300000);
    menu()->TimerVentas->tick();
    EXPECT_EQ(menu()->HoraActual->caption(), QStringLiteral("03:05:04"));
    // The activation stops the sales screen's floor-plan timer.
    Forms::get<sales::fKUZ>()->TimerPlanningMesa->setEnabled(true);
    menu()->activate();
    EXPECT_FALSE(Forms::get<sales::fKUZ>()->TimerPlanningMesa->enabled());
}

TEST_P(MainMenu, BestSellersOfYesterdayAndToday)
{
    Param.nCodDpto = 1;
    Param.lVerGridVentas = QStringLiteral("1");
    // Just after midnight on 1 March of a leap year, so yesterday is 29 February. A day worked out
    // by a fixed month length would miss it.
    Clock::set(QDateTime(QDate(2028, 3, 1), QTime(0, 0, 5)));
    sql(QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES (1, 1, 'Caña'), "
        "(1, 2, 'Café'), (2, 1, 'Tostada');"
        "INSERT INTO TiraZ (Departamento, Categoria, Codigo, Unidades, Importe, FechaHotel) VALUES "
        "(1, 1, 2, 3, 0.10, '2028-02-29'), (1, 1, 2, 1, 0.20, '2028-02-29'),"
        "(1, 1, 1, 2, 2.50, '2028-02-29'), (1, 2, 1, 9, 1, '2028-02-28'),"
        "(2, 2, 1, 9, 1, '2028-02-29');"));
    menu()->showForm();
    EXPECT_TRUE(menu()->FrProducto->isVisible());
    EXPECT_EQ(menu()->cModo->text(), QStringLiteral("Productos más vendidos el 29/02/2028"));
    // Of the closed sales, the row of 28 February and that of department 2 do not count. What is
    // left is "Café" with 3 + 1 = 4 units and "Caña" with 2, so two rows with "Café" first.
    ASSERT_EQ(menu()->DBGridVentas->rowCount(), 2);
    EXPECT_EQ(menu()->DBGridVentas->item(0, 0)->text(), QStringLiteral("Café"));
    EXPECT_EQ(menu()->DBGridVentas->item(0, 1)->background().color(), QColor(255, 255, 128));
    // No sale today: panel 1 keeps its text.
    EXPECT_EQ(menu()->StatusBar1->panel(1)->text(), QStringLiteral("Seleccione una opción..."));

    // Three products sold today, in a fresh window.
    sql(QStringLiteral(
        "INSERT INTO Tira (Departamento, Categoria, Codigo, Unidades, Importe) VALUES "
        "(1, 1, 2, 2, 1.10), (1, 1, 2, 1.5, 1.10), (1, 1, 1, 3, 2.50),"
        "(1, 2, 1, 1, 1.80), (2, 2, 1, 50, 1);"));
    menu()->activate();
    // Units are added per product: 2 + 1.5 gives 3,5 for "Café", then 3 for "Caña" and 1 for
    // "Tostada". The 50 units of department 2 are left out. The line has five places, and the
    // unused ones keep their number with no text.
    EXPECT_EQ(menu()->StatusBar1->panel(1)->text(),
        QStringLiteral(" PRODUCTO MAS VENDIDO HOY:  1º Café-3,5 Uni.  , 2º Caña-3 Uni.  , "
                       "3º Tostada-1 Uni.  , 4º , 5º "));

    // After the closing empties Tira, the line stays.
    sql(QStringLiteral("DELETE FROM Tira;"));
    // With no sales to read, the activation keeps the text already in the panel instead of
    // blanking it.
    menu()->activate();
    EXPECT_TRUE(menu()->StatusBar1->panel(1)->text().contains(QStringLiteral("1º Café-3,5")));

    // A notice open: the title changes, nothing is read.
    sql(QStringLiteral("INSERT INTO Tira (Departamento, Categoria, Codigo, Unidades, Importe) "
                       "VALUES (1, 2, 1, 40, 1);"));
    Clock::set(QDateTime(QDate(2028, 3, 2), QTime(9, 0)));
    m_dialogos.picker = nullptr;
    bool saltado = false;
    QString linea;
    // Takes the place of the fixture's script for the rest of this test. It captures locals by
    // reference and activates the menu from inside the open notice, the moment at which a refresh
    // has to be put off.
    Modal::script([&](QDialog &d) {
        menu()->activate();
        saltado = menu()->skippedRefresh();
        linea = menu()->StatusBar1->panel(1)->text();
        EXPECT_EQ(menu()->cModo->text(), QStringLiteral("Productos más vendidos el 01/03/2028"));
        d.accept();
    });
    common::MuestraAviso(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("Falso"));
    // The values were taken while the notice was open: the title had moved on to the new day, but
    // the line still showed the old sales even though a sale of 40 units was waiting in the table.
    EXPECT_TRUE(saltado);
    EXPECT_TRUE(linea.contains(QStringLiteral("1º Café-3,5")));
    // Once the notice closes, the window is active again and reads the day.
    EXPECT_FALSE(menu()->skippedRefresh());
    EXPECT_TRUE(menu()->StatusBar1->panel(1)->text().contains(QStringLiteral("1º Tostada-40")));

    // lVerGridVentas off: hidden, nothing read, panel 6 still written.
    Forms::unload<MenuPrin>();
    // Set after the unload, because the frame's visibility is decided for the newly built window.
    // The new ID in panel 6 shows that this panel is written even with the sales grid off.
    Param.lVerGridVentas = QStringLiteral("0");
    cIDKuz = QStringLiteral("2");
    menu()->showForm();
    EXPECT_FALSE(menu()->FrProducto->isVisible());
    EXPECT_EQ(menu()->DBGridVentas->rowCount(), 0);
    EXPECT_EQ(menu()->StatusBar1->panel(6)->text(), QStringLiteral("ID:2 - INI en BBDD"));
}

TEST_P(MainMenu, AttendanceFrameRegistersArrivalsAndLeavings)
{
    staff();
    sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES "
                       "(2, 'Bar'), (1, 'Restaurante');"));
    Param.lControlPresencia = QStringLiteral("1");
    // The last half second of the year: date and times must be those of 31 December, and the
    // fraction must not push the stored time into the next day.
    Clock::set(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 500)));
    MenuPrin *m = menu();
    EXPECT_FALSE(m->frPresencia->isHidden());
    // Two departments plus the placeholder. "Restaurante" comes first although it was inserted
    // second and sorts after "Bar" by name, so the list follows the department code.
    ASSERT_EQ(m->CmbDptos->count(), 3);
    EXPECT_EQ(m->CmbDptos->itemText(0), QStringLiteral("< SELECCIONE DPTO >"));
    EXPECT_EQ(m->CmbDptos->itemText(1), QStringLiteral("Restaurante"));
    EXPECT_EQ(m->cmbTurno->currentText(), QStringLiteral("MAÑANA"));
    EXPECT_EQ(m->cmbPersonal->itemText(0), QStringLiteral("< IDENTIFICATE >"));
    EXPECT_EQ(m->cmbPersonal->count(), 6);

    // Nothing chosen: nothing happens.
    m->btnRegistrar_Click();
    EXPECT_TRUE(m_dialogos.cajas.isEmpty());

    // Index 2 is "Bar", whose code is also 2. The index is set from code, so the click handler is
    // called by hand to copy the department code into its text box.
    m->CmbDptos->setCurrentIndex(2);
    m->CmbDptos_Click();
    EXPECT_EQ(m->txtCodDpto->text(), QStringLiteral("2"));
    // A wrong password, then a cancelled one, empty the code.
    const int maria = m->cmbPersonal->findText(QStringLiteral("María López"));
    // Both failures must leave the frame as if nobody had been chosen: the code is empty and the
    // list is back on its placeholder. That is why the person is selected again in each round.
    for (std::optional<QString> clave :
        { std::optional<QString>(QStringLiteral("1234")), std::optional<QString>() }) {
        m_dialogos.clave = clave;
        m_dialogos.avisos.clear();
        m->cmbPersonal->setCurrentIndex(maria);
        m->cmbPersonal_Click();
        EXPECT_EQ(m_dialogos.avisos, QStringList { QStringLiteral("Error|Password erróneo...") });
        EXPECT_TRUE(m->txtCodPersonal->text().isEmpty());
        EXPECT_EQ(m->cmbPersonal->currentIndex(), 0);
    }
    m_dialogos.clave = QStringLiteral("2222");
    m_dialogos.avisos.clear();
    m->cmbPersonal->setCurrentIndex(maria);
    m->cmbPersonal_Click();
    EXPECT_TRUE(m_dialogos.avisos.isEmpty());
    EXPECT_EQ(m->txtCodPersonal->text(), QStringLiteral("2"));
    EXPECT_TRUE(m->cPass->caption().isEmpty());

    m->btnRegistrar_Click();
    EXPECT_EQ(
        m_dialogos.cajas, QStringList { QStringLiteral("Debes seleccionar ENTRADA o SALIDA") });
    // Four attempts in order: leaving with no arrival is refused, arriving is accepted, arriving
    // again is refused until the leaving is registered, and leaving is then accepted.
    m_dialogos.cajas.clear();
    m->btnSalida->setValue(true);
    m->btnRegistrar_Click();
    m->BtnLlegada->setValue(true);
    m->btnRegistrar_Click();
    m->btnRegistrar_Click();
    m->btnSalida->setValue(true);
    m->btnRegistrar_Click();
    EXPECT_EQ(m_dialogos.cajas,
        (QStringList { QStringLiteral("!ATENCION! NO HA REGISTRADO HORA DE ENTRADA!"),
            QStringLiteral("Registro Realizado Correctamente"),
            QStringLiteral("Atención! Ya se ha registrado como turno de MAÑANA "
                           ",debes registrar la SALIDA"),
            QStringLiteral("Registro Realizado Correctamente") }));
    auto filas = db().query(QStringLiteral("SELECT FK_Departamento, FK_Camarero, Fecha, "
                                           "HoraEntrada, HoraSalida, Turno FROM ControlPresencia"));
    ASSERT_TRUE(filas.ok());
    // Two accepted registrations give one row: the leaving completes the row opened by the
    // arrival, and the refused attempts add nothing.
    ASSERT_EQ(filas->size(), 1);
    const QSqlRecord &r = filas->at(0);
    EXPECT_EQ(r.value(0).toInt(), 2);
    EXPECT_EQ(r.value(1).toInt(), 2);
    EXPECT_EQ(Db::toDate(r.value(2)), QDate(2026, 12, 31));
    // The half second of the test clock is dropped, so both times are stored in whole seconds.
    EXPECT_EQ(Db::toTime(r.value(3)), QTime(23, 59, 59));
    EXPECT_EQ(Db::toTime(r.value(4)), QTime(23, 59, 59));
    EXPECT_EQ(r.value(5).toString(), QStringLiteral("MAÑANA"));

    // A person without a password is taken at once; the placeholder gives code 0.
    m_dialogos.teclados = 0;
    m->cmbPersonal->setCurrentIndex(m->cmbPersonal->findText(QStringLiteral("O'Brien")));
    m->cmbPersonal_Click();
    EXPECT_EQ(m->txtCodPersonal->text(), QStringLiteral("3"));
    m->cmbPersonal->setCurrentIndex(0);
    m->cmbPersonal_Click();
    EXPECT_EQ(m->txtCodPersonal->text(), QStringLiteral("0"));
    EXPECT_EQ(m_dialogos.teclados, 0);
}

TEST_P(MainMenu, ClosingTellsTheConnectorUnloadsAndCopiesTheDatabase)
{
    QTcpServer conector;
    // A local server plays the cash connector on a free port, so the message that the sales
    // screen's socket sends on closing can be read back.
    ASSERT_TRUE(conector.listen(QHostAddress::LocalHost));
    Param.lActivaCajonCashlogySocket = 1;
    Param.lCopiaSeguridad = QStringLiteral("1");
    auto *ventas = Forms::get<sales::fKUZ>();
    ventas->Winsock1->connectToHost(QHostAddress::LocalHost, conector.serverPort());
    ASSERT_TRUE(ventas->Winsock1->waitForConnected(5000));
    ASSERT_TRUE(conector.waitForNewConnection(5000));
    QTcpSocket *recibido = conector.nextPendingConnection();
    menu()->showForm();
    lAdministrador = true;
    // Read before closing, while the connection's settings are still those of the running
    // terminal; the copy is looked for next to this file.
    const QString fichero = database().settings().dataSource;
    // The question is answered with yes by the script's default. The backup comes out of this same
    // call, so its result can be checked once close() returns.
    menu()->close();
    EXPECT_EQ(m_dialogos.preguntas,
        QStringList { QStringLiteral("Cerrar Aplicación|¿Desea cerrar la aplicación?") });
    EXPECT_FALSE(lAdministrador);
    EXPECT_FALSE(Forms::loaded<sales::fKUZ>());
    EXPECT_FALSE(ConexionBD().isOpen());
    QByteArray llegado;
    // TCP may deliver the three bytes in pieces, so they are gathered until complete. Fifty waits
    // of 100 ms cap this at about five seconds if the message never arrives.
    for (int i = 0; i < 50 && llegado.size() < 3; ++i) {
        recibido->waitForReadyRead(100);
        llegado += recibido->readAll();
    }
    EXPECT_EQ(llegado, QByteArray("#E#"));
    if (isPostgres()) {
        // A server database has no file to copy here.
        EXPECT_EQ(m_dialogos.cajas,
            QStringList { QStringLiteral("No se ha podido efectuar la copia de seguridad...") });
    } else {
        EXPECT_TRUE(m_dialogos.cajas.isEmpty());
        const QFileInfo f(fichero);
        // With a file database the copy keeps its file name and goes into a COPIA folder beside
        // the original.
        EXPECT_TRUE(QFileInfo::exists(f.absolutePath() + QStringLiteral("/COPIA/") + f.fileName()));
    }
}

// Fake xdg-open and loginctl first on PATH: each writes its arguments, one per line.
struct ProgramasFalsos : test::ProgramasFalsos
{
    ProgramasFalsos()
        : test::ProgramasFalsos({ "xdg-open", "loginctl" })
    { }
};

// "Teamviewer" with an address no browser opens, and with one the browser takes: the first says
// so, the second says nothing.
TEST_P(MainMenu, TeamviewerSaysWhenNoBrowserOpens)
{
    ProgramasFalsos falsos;
    const struct
    {
        const char *direccion;
        QStringList cajas;
    } casos[] = {
        { "ftp://soporte.example",
            { QStringLiteral("No se pudo abrir el navegador. Código error: 0") } },
        { "https://soporte.example/descarga", {} },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.direccion);
        m_dialogos.cajas.clear();
        // The address is changed with the menu already built in the second round, so the item has
        // to read it at the tap and not at load.
        Param.lURLdescargaTeamviewer = QString::fromLatin1(c.direccion);
        toca(7, "Teamviewer");
        EXPECT_EQ(m_dialogos.cajas, c.cajas);
    }
}

TEST_P(MainMenu, SupportItemsOpenTheBrowser)
{
    ProgramasFalsos falsos;
    Param.lURLdescargaTeamviewer = QStringLiteral("https://soporte.example/descarga?x=1&y=2");
    Param.lURL_RGSystem = QStringLiteral("ftp://soporte.example");
    toca(7, "Teamviewer");
    // The whole address must arrive as a single argument. An "&" handled by a shell would cut it
    // after "x=1".
    EXPECT_EQ(falsos.argumentos(QStringLiteral("xdg-open")),
        QStringList { QStringLiteral("https://soporte.example/descarga?x=1&y=2") });
    toca(7, "RG System");
    Param.lURL_RGSystem = QStringLiteral("0");
    toca(7, "RG System");
    // Two identical boxes, one for the ftp address and one for the setting "0". Neither may reach
    // the browser.
    EXPECT_EQ(m_dialogos.cajas,
        (QStringList { QStringLiteral("No se pudo abrir el navegador. Código error: 0"),
            QStringLiteral("No se pudo abrir el navegador. Código error: 0") }));
    Param.lURL_RGSystem = QStringLiteral("https://asistencia.example/");
    m_dialogos.cajas.clear();
    toca(7, "RG System");
    EXPECT_TRUE(m_dialogos.cajas.isEmpty());
    EXPECT_EQ(falsos.argumentos(QStringLiteral("xdg-open")),
        QStringList { QStringLiteral("https://asistencia.example/") });
}

TEST_P(MainMenu, ExitEndsWithoutTheUnloadAndLogsTheSessionOffWhenAsked)
{
    struct Caso
    {
        const char *fuerza;
        const char *sesion; // nullptr: no desktop session
        QStringList loginctl;
        QStringList avisos;
    };
    // With the log-off setting "0" the session is left alone. With "1" and session c7, loginctl
    // must receive "terminate-session" and "c7". With "1" and no session, a notice takes the place
    // of the command, and the program still ends with code 0.
    const Caso casos[] = {
        { "0", "c7", {}, {} },
        { "1", "c7", { "terminate-session", "c7" }, {} },
        { "1", nullptr, {},
            { QStringLiteral("Cerrar Aplicación|No hay sesión de escritorio que cerrar") } },
    };
    for (const Caso &c : casos) {
        ProgramasFalsos falsos;
        // The variable is set or removed in each case, so the result does not depend on the
        // desktop session in which the tests themselves run.
        if (c.sesion)
            qputenv("XDG_SESSION_ID", c.sesion);
        else
            qunsetenv("XDG_SESSION_ID");
        std::optional<int> fin;
        // Catches the exit code instead of ending the process. The optional tells "never asked to
        // exit" apart from exit code 0.
        setExitHook([&](int codigo) { fin = codigo; });
        // The exit of the previous round closed the connection, so it is opened again before the
        // menu needs it.
        ASSERT_TRUE(database().open(ConexionBD()).ok());
        Param.lFuerzaCierreSesionPDA = QString::fromLatin1(c.fuerza);
        // The backup is switched on deliberately: the empty list of boxes below then has a
        // meaning, and this path differs from closing the window, which does make a copy.
        Param.lCopiaSeguridad = QStringLiteral("1");
        lAdministrador = true;
        // Loads the sales screen so that there is something for the exit to unload; the menu
        // itself stays loaded and is unloaded by the test.
        Forms::get<sales::fKUZ>();
        menu()->showForm();
        m_dialogos.avisos.clear();
        toca(8, "Cerrar Aplicación");
        EXPECT_EQ(fin, std::optional<int>(0)) << c.fuerza;
        EXPECT_FALSE(lAdministrador);
        EXPECT_FALSE(ConexionBD().isOpen());
        EXPECT_FALSE(Forms::loaded<sales::fKUZ>());
        EXPECT_TRUE(Forms::loaded<MenuPrin>());
        // No backup on this path.
        EXPECT_TRUE(m_dialogos.cajas.isEmpty());
        EXPECT_EQ(falsos.argumentos(QStringLiteral("loginctl"), c.loginctl.isEmpty() ? 300 : 5000),
            c.loginctl)
            << c.fuerza;
        EXPECT_EQ(m_dialogos.avisos, c.avisos) << c.fuerza;
        Forms::unload<MenuPrin>();
    }
}

// A close from the window manager (Alt+F4) asks first; "No" leaves the menu open, the connection
// and the sales screen as they were, and the terminal running.
TEST_P(MainMenu, AWindowManagersCloseAsksAndNoKeepsTheTerminalRunning)
{
    std::optional<int> fin;
    setExitHook([&](int codigo) { fin = codigo; });
    Forms::get<sales::fKUZ>();
    MenuPrin *m = menu();
    m->showForm();
    m_dialogos.respuesta = false;
    // close() returns false when the window turns the close event down. The remaining checks make
    // sure that nothing was shut down before the answer was known.
    EXPECT_FALSE(m->close());
    EXPECT_EQ(m_dialogos.preguntas,
        QStringList { QStringLiteral("Cerrar Aplicación|¿Desea cerrar la aplicación?") });
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(ConexionBD().isOpen());
    EXPECT_TRUE(Forms::loaded<sales::fKUZ>());
    EXPECT_FALSE(fin);
}

// Escape, wherever the focus is, leaves the menu open and the terminal running: only the exit
// item ends it.
TEST_P(MainMenu, EscapeNeitherClosesTheMenuNorEndsTheTerminal)
{
    std::optional<int> fin;
    setExitHook([&](int codigo) { fin = codigo; });
    MenuPrin *m = menu();
    m->showForm();
    ASSERT_TRUE(m->isVisible());
    // Tries the window itself, the side bar and the staff list, since a child may handle the key
    // itself or let it pass up to the window. Pending events are run before the checks so that a
    // close queued by the key would be seen.
    for (QWidget *foco : { static_cast<QWidget *>(m), static_cast<QWidget *>(m->dxSideBar1),
             static_cast<QWidget *>(m->cmbPersonal) }) {
        SCOPED_TRACE(foco->objectName().toStdString());
        foco->setFocus();
        QTest::keyClick(foco, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_TRUE(m->isVisible());
        EXPECT_EQ(m->result(), 0);
        EXPECT_FALSE(fin);
        EXPECT_TRUE(Forms::loaded<MenuPrin>());
    }
    EXPECT_TRUE(m_dialogos.avisos.isEmpty()) << m_dialogos.avisos.join(u'|').toStdString();
}

// The lock image chosen in the parameters dialog replaces the logo at once, through the hook the
// start-up installs; a file that is no picture leaves the logo as it was.
TEST_P(MainMenu, TheParametersDialogsLockImageReplacesTheLogo)
{
    // Keeps copies of both hook tables, since installing the terminal's hooks overwrites shared
    // state. Only the logo hook is taken from the installed set, and both tables are restored
    // before it is used.
    const terminal::EnlacesTerminal enlaces = terminal::enlacesTerminal();
    const maintenance::EnlacesMantenimiento mantenimiento = maintenance::enlacesMantenimiento();
    instalaEnlacesTerminal();
    const auto muestra = maintenance::enlacesMantenimiento().muestraLogoMenu;
    terminal::enlacesTerminal() = enlaces;
    maintenance::enlacesMantenimiento() = mantenimiento;
    ASSERT_TRUE(muestra);
    QTemporaryDir carpeta;
    const QString imagen = carpeta.filePath(QStringLiteral("bloqueo.bmp"));
    // An odd size that the normal logo is unlikely to share, so the size alone shows which picture
    // is on display.
    ASSERT_TRUE(QImage(33, 17, QImage::Format_RGB32).save(imagen, "BMP"));
    const QString roto = carpeta.filePath(QStringLiteral("roto.bmp"));
    QFile f(roto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no");
    f.close();
    MenuPrin *m = menu();
    muestra(imagen);
    EXPECT_EQ(m->PicLogo->pixmap().size(), QSize(33, 17));
    muestra(roto);
    // The broken file was offered after the good one. The size still being 33 x 17 means that the
    // failed load did not clear or replace the picture.
    EXPECT_EQ(m->PicLogo->pixmap().size(), QSize(33, 17));
}

TEST_P(MainMenu, ScreenshotsAt1024x768)
{
    staff();
    sql(QStringLiteral(
        "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante'), "
        "(2, 'Bar');"
        "INSERT INTO Hoteles (CODIGOHOT, NOMHOTEL) VALUES ('1', 'Hotel Playa');"
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES (1, 1, 'Caña'), "
        "(1, 2, 'Café con leche'), (2, 1, 'Tostada con tomate');"
        "INSERT INTO TiraZ (Departamento, Categoria, Codigo, Unidades, Importe, FechaHotel) VALUES "
        "(1, 1, 2, 31, 1.30, '2026-12-16'), (1, 1, 1, 24, 2.20, '2026-12-16'),"
        "(1, 2, 1, 12, 2.80, '2026-12-16');"
        "INSERT INTO Tira (Departamento, Categoria, Codigo, Unidades, Importe) VALUES "
        "(1, 1, 2, 8, 1.30), (1, 1, 1, 5, 2.20);"));
    // The inserts above still run on this engine, so their SQL is exercised even though no picture
    // is taken.
    if (isPostgres())
        return; // one set of pictures is enough
    // The closed sales are dated the day before, so the grid of yesterday's best sellers has rows
    // in the picture. The settings that follow must come before the menu is built.
    Clock::set(QDateTime(QDate(2026, 12, 17), QTime(13, 45, 10)));
    Param.nCodDpto = 1;
    Param.lControlPresencia = QStringLiteral("1");
    Param.lVerGridVentas = QStringLiteral("1");
    MenuPrin *m = menu();
    m->resize(1024, 768);
    m->activate();
    m->dxSideBar1->openGroupAt(4);
    fotografia(*m, QStringLiteral("MenuPrin"));

    cOrigenLlamada = QStringLiteral("Mantenimiento");
    auto *pwd = Forms::get<app::frmPwd>();
    pwd->cCamarero->setCaption(QStringLiteral("1"));
    fotografia(*pwd, QStringLiteral("frmPwd"));
    auto *picker = Forms::get<dialogs::frmCam2>();
    picker->activate();
    fotografia(*picker, QStringLiteral("frmCam2"));
}

// The demo's "Configurar" group at 1024 x 768 with every item shown: a finger that lands on an
// item and drags up scrolls the list and opens nothing; a tap on the last item, then in view,
// opens it.
TEST_P(MainMenu, TheSetupListScrollsUnderAFingerAndADragOpensNothing)
{
    loadDemo();
    Param.lControlPresencia = QStringLiteral("1");
    MenuPrin *m = menu();
    m->activate();
    // A terminal of 1024 x 768 without a window manager.
    m->setWindowState(Qt::WindowNoState);
    m->resize(1024, 768);
    QCoreApplication::processEvents();
    ASSERT_EQ(m->size(), QSize(1024, 768));
    QTest::mouseClick(m->dxSideBar1->groupButton(app::kGrupoConfigurar), Qt::LeftButton);
    QCoreApplication::processEvents();
    SideBar *bar = m->dxSideBar1;
    const int ultimo = bar->itemCount(app::kGrupoConfigurar) - 1;
    ASSERT_GT(ultimo, 0);
    TouchButton *primero = bar->itemButton(app::kGrupoConfigurar, 0);
    TouchButton *final = bar->itemButton(app::kGrupoConfigurar, ultimo);
    // From a button up: the list's content widget, the viewport, then the scroll area. A change in
    // how the side bar nests its widgets gives null here, and the assertion stops the test.
    auto *lista
        = qobject_cast<QScrollArea *>(primero->parentWidget()->parentWidget()->parentWidget());
    ASSERT_NE(lista, nullptr);
    // True when the whole button lies inside the visible part of the list; a button cut off at an
    // edge does not count.
    const auto enVista = [lista](QWidget *w) {
        const int arriba = w->mapTo(lista->viewport(), QPoint()).y();
        return arriba >= 0 && arriba + w->height() <= lista->viewport()->height();
    };
    fotografia(*m, QStringLiteral("MenuPrin-configurar"));
    test::guardaEnPantalla(*m, QStringLiteral("MenuPrin-configurar-1920"), QSize(1920, 1080));
    // If the whole list fitted, the drag below would have nothing to scroll and the test would
    // prove nothing.
    ASSERT_FALSE(enVista(final)) << "the list fits: nothing to scroll";

    // The finger's path on the screen; the item it holds moves with the list.
    QPoint dedo = primero->mapToGlobal(primero->rect().center());
    QSignalSpy arrastre(bar, &SideBar::itemClicked);
    QTest::mousePress(primero, Qt::LeftButton, {}, primero->mapFromGlobal(dedo));
    // Thirty steps of 20 pixels carry the finger 600 pixels up, in small moves as a real drag
    // would send them.
    for (int i = 0; i < 30; ++i) {
        dedo.ry() -= 20;
        QTest::mouseMove(primero, primero->mapFromGlobal(dedo), 15);
    }
    QTest::mouseRelease(primero, Qt::LeftButton, {}, primero->mapFromGlobal(dedo), 15);
    EXPECT_GT(lista->verticalScrollBar()->value(), 0);
    EXPECT_EQ(arrastre.size(), 0);
    // The streamed text is evaluated only when the check fails, which is when the list has an
    // element, so front() is never called on an empty list.
    EXPECT_TRUE(m_aperturas.empty()) << m_aperturas.front().ventana.toStdString();
    ASSERT_TRUE(enVista(final));

    // A new spy counts from the tap on, so a stray click during the drag could not be mistaken for
    // it. The signal's second argument is the item's caption.
    QSignalSpy toques(bar, &SideBar::itemClicked);
    QTest::mouseClick(final, Qt::LeftButton);
    ASSERT_EQ(toques.size(), 1);
    EXPECT_EQ(toques.front().at(1).toString(), final->text());
}

// TEST_P bodies run only for an instantiated suite. This line supplies the databases, so the whole
// set is repeated for each of them.
KUZ_INSTANTIATE_DB_TEST(MainMenu);

} // namespace
