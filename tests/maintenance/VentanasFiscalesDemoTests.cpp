// The tax windows on the demo site, driven by clicks: both review windows open on yesterday's
// documents, and "Configuración Veri*factu" edits the site's registration for an administrator
// and only shows it to anyone else.
#include "app/startup/SitioDemo.h"
#include "maintenance/frmTicketBai.h"
#include "maintenance/frmVeriConf.h"
#include "maintenance/frmVerifactu.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"

#include <QApplication>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::maintenance::frmTicketBai;
using kuz::maintenance::frmVeriConf;
using kuz::maintenance::frmVerifactu;

namespace {

// Puts each test on the demo data at a fixed moment and answers modal dialogs through one script.
// A test that expects "frmVeriConf" sets alAbrirConf beforehand and does its clicking in there;
// the text of another dialog ends up in avisos, where the test can compare it.
class VentanasFiscalesDemo : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that call, so it is tested
        // here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        // The clock is set before the demo data is dated, because fechaSitioDemo takes
        // Clock::now(). With the 29th as today, "yesterday" is 2026-12-28 in the checks below.
        Clock::set(QDateTime(QDate(2026, 12, 29), QTime(10, 30)));
        const Status st = app::fechaSitioDemo(db(), Clock::now());
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        // Kept here because the registration test changes this global; TearDown puts it back.
        m_autoriza = nCamareroAutoriza;
        Modal::script([this](QDialog &d) {
            // The hook must close the window itself, since this branch returns without accepting
            // the dialog. With no hook set, the window is treated like a notice and accepted.
            if (d.objectName() == u"frmVeriConf" && alAbrirConf) {
                alAbrirConf(static_cast<frmVeriConf &>(d));
                return;
            }
            avisos << test::textoDialogo(d);
            d.accept();
        });
    }
    void TearDown() override
    {
        // The script captures this fixture, so it is taken off before the fixture goes away.
        Modal::script({});
        // A test that stops at an ASSERT leaves its window loaded. It is unloaded here, while the
        // database of DbTest is still up.
        if (Forms::loaded<frmVerifactu>())
            Forms::unload<frmVerifactu>();
        if (Forms::loaded<frmTicketBai>())
            Forms::unload<frmTicketBai>();
        nCamareroAutoriza = m_autoriza;
        DbTest::TearDown();
    }
    // The ASSERT ends only this helper, not the test that called it. A visible but disabled button
    // is allowed: the click then has no effect, which the read-only case relies on.
    static void pulsa(QWidget *w)
    {
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // Goes through real mouse and key events, so the box's own input rules apply. The old text is
    // selected and deleted first; an empty texto therefore just clears the box.
    static void escribe(QLineEdit *caja, const QString &texto)
    {
        QTest::mouseClick(caja, Qt::LeftButton);
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Delete);
        QTest::keyClicks(caja, texto);
    }
    static void capturas(QWidget &w, const QString &nombre)
    {
        // Pending layout and paint events are handled first, so that the picture shows the
        // finished window.
        QApplication::processEvents();
        EXPECT_TRUE(test::guardaEnPantalla(w, nombre + QStringLiteral("-1024x768")));
        EXPECT_TRUE(
            test::guardaEnPantalla(w, nombre + QStringLiteral("-1920x1080"), QSize(1920, 1080)));
    }
    // The site's registration as stored, one text per row.
    QStringList registro()
    {
        QStringList r;
        auto q = db().query(
            QStringLiteral("SELECT ProjectHash, PropertyHash, CompanyName, PropertyName, "
                           "PropertyCIF, PropertyID, InitDone, ModoTest FROM VerifactuInit "
                           "ORDER BY ID"));
        // The loop below treats a failed query as no rows, which would look like "nothing
        // registered"; this check tells the two apart.
        EXPECT_TRUE(q.ok()) << q.error().toStdString();
        for (const QSqlRecord &f : q.valueOr({})) {
            QStringList campos;
            // NULL is written as "null" so that it differs from an empty text. A row ends in
            // InitDone and ModoTest, for example "...|B00000000|42|0|1".
            for (int i = 0; i < f.count(); ++i)
                campos << (f.isNull(i) ? QStringLiteral("null") : f.value(i).toString());
            r << campos.join(u'|');
        }
        return r;
    }

    // Texts of the dialogs accepted by the script, in the order they appeared.
    QStringList avisos;
    // Runs while the registration window is open, in place of a user; empty in tests that do not
    // open it.
    std::function<void(frmVeriConf &)> alAbrirConf;
    int m_autoriza = 0;
};
KUZ_INSTANTIATE_DB_TEST(VentanasFiscalesDemo);

// Opened from the menu, each window lists the documents of the day before, as its date pickers
// show it, without a press of "Actualizar".
TEST_P(VentanasFiscalesDemo, BothWindowsOpenOnYesterdaysDocuments)
{
    auto *v = Forms::get<frmVerifactu>();
    v->show();
    EXPECT_EQ(v->dtpDesde->date(), QDate(2026, 12, 28));
    // Fatal on a mismatch, because the next lines read row 0.
    ASSERT_EQ(v->rsEnvios->rowCount(), 1);
    EXPECT_EQ(v->rsEnvios->value(0, QStringLiteral("FACTURA")).toString(), u"FS9001");
    EXPECT_EQ(v->rsEnvios->value(0, QStringLiteral("EstadoEnvio")).toString(), u"Pending");
    // The base and the VAT show as money.
    const QAbstractItemModel *envios = v->grdEnvios->model();
    EXPECT_EQ(envios->headerData(10, Qt::Horizontal).toString(), u"Base");
    // Read from the grid's model and not from rsEnvios, so it checks the text the user sees, with
    // a decimal comma and two places.
    EXPECT_EQ(envios->index(0, 10).data().toString(), u"22,00");
    EXPECT_EQ(envios->headerData(11, Qt::Horizontal).toString(), u"Cuota IVA");
    EXPECT_EQ(envios->index(0, 11).data().toString(), u"2,20");
    capturas(*v, QStringLiteral("demo-frmVerifactu"));
    // "Actualizar" on another day lists that day's, none here.
    v->dtpDesde->setDate(QDate(2026, 12, 27));
    // Both ends of the range go to the 27th, which makes it a single day. The rows stay as they
    // were until "Actualizar" is pressed below.
    v->dtpHasta->setDate(QDate(2026, 12, 27));
    pulsa(v->bActualizar);
    EXPECT_EQ(v->rsEnvios->rowCount(), 0);
    Forms::unload<frmVerifactu>();

    auto *t = Forms::get<frmTicketBai>();
    t->show();
    EXPECT_EQ(t->cFecha->date(), QDate(2026, 12, 28));
    QAbstractItemModel *m = t->dxDBGrid->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 1).data().toString(), u"9001");
    EXPECT_EQ(m->index(0, 8).data().toString(), u"EXITO");
    EXPECT_EQ(m->index(1, 1).data().toString(), u"9002");
    EXPECT_EQ(m->index(1, 8).data().toString(), u"ERROR");
    capturas(*t, QStringLiteral("demo-frmTicketBai"));
    Forms::unload<frmTicketBai>();
    // Covers both windows: neither opening nor refreshing them, even with an empty result, may
    // show a dialog.
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

// "Parámetros" of the set-up window opens "Configuración Veri*factu". The demo's administrator
// registers the site with "Alta", corrects it with "Modificar" (every row takes it), and a bad
// id or a missing CIF is told and stores nothing; "Cancelar" drops an edit. A staff member with
// maintenance but no administrator's right sees the registration and cannot change it.
TEST_P(VentanasFiscalesDemo, TheRegistrationEditsForAnAdministratorOnly)
{
    // camarero goes into nCamareroAutoriza, and edita says whether that person is expected to have
    // the right to edit.
    struct Caso
    {
        int camarero;
        bool edita;
    };
    for (const Caso &c : { Caso { 1, true }, Caso { 5, false } }) {
        SCOPED_TRACE(c.camarero);
        // Each pass starts without a registration. "Alta" needs that to be enabled, and the second
        // pass needs it to show that nothing was stored.
        sql(QStringLiteral("DELETE FROM VerifactuInit"));
        avisos.clear();
        nCamareroAutoriza = c.camarero;
        // The checks sit in a callback that would be skipped silently if the window never opened,
        // so this flag is tested after the menu action.
        bool visto = false;
        // Captures c and visto by reference, which holds because it runs inside the trigger() call
        // further down, in the same pass of the loop.
        alAbrirConf = [&](frmVeriConf &w) {
            visto = true;
            w.show();
            EXPECT_EQ(w.conDerecho(), c.edita);
            EXPECT_EQ(w.modo(), frmVeriConf::Modo::Consulta);
            for (QLineEdit *t : { w.txtProjectHash, w.txtPropertyHash, w.txtCompany,
                     w.txtPropertyName, w.txtPropertyCif })
                EXPECT_TRUE(t->isReadOnly()) << t->objectName().toStdString();
            EXPECT_EQ(w.bAlta->isEnabled(), c.edita);
            EXPECT_FALSE(w.bModificar->isEnabled());
            EXPECT_FALSE(w.bAceptar->isEnabled());
            if (!c.edita) {
                // The button is disabled here, so the click must leave the mode at Consulta.
                pulsa(w.bAlta);
                EXPECT_EQ(w.modo(), frmVeriConf::Modo::Consulta);
                capturas(w, QStringLiteral("demo-frmVeriConf-consulta"));
                pulsa(w.bCerrar);
                return;
            }
            pulsa(w.bAlta);
            // An ASSERT in this lambda leaves only the lambda; the stored rows and notices are
            // still compared afterwards.
            ASSERT_EQ(w.modo(), frmVeriConf::Modo::Alta);
            EXPECT_TRUE(w.bAceptar->isEnabled());
            EXPECT_FALSE(w.bCerrar->isEnabled());
            EXPECT_FALSE(w.CertUpload->isEnabled());
            escribe(w.txtProjectHash, QStringLiteral("5f2c9a1e-77d0-4b6a-9c3e-1d2b3a4c5e6f"));
            escribe(w.txtPropertyHash, QStringLiteral("a9d31c0e-5b7f-4e21-8a6d-f1e2d3c4b5a6"));
            // The apostrophe checks that a quote in a name reaches the table intact.
            escribe(w.txtCompany, QStringLiteral("Hoteles O'Donnell"));
            escribe(w.txtPropertyName, QStringLiteral("Restaurante de Pruebas S.L."));
            // Typed in lower case on purpose: after "Aceptar" the box and the table hold
            // "B00000000".
            escribe(w.txtPropertyCif, QStringLiteral("b00000000"));
            escribe(w.txtPropertyID, QStringLiteral("4x1"));
            capturas(w, QStringLiteral("demo-frmVeriConf-alta"));
            pulsa(w.bAceptar);
            EXPECT_EQ(w.modo(), frmVeriConf::Modo::Alta) << "a bad id keeps the edit";
            EXPECT_TRUE(registro().isEmpty());
            // Only the id is typed again, so the row compared at the end also proves that the
            // refused "Aceptar" kept the other boxes.
            escribe(w.txtPropertyID, QStringLiteral("41"));
            pulsa(w.bAceptar);
            ASSERT_EQ(w.modo(), frmVeriConf::Modo::Consulta);
            EXPECT_EQ(w.lPropertyID->caption(), u"41");
            EXPECT_EQ(w.txtPropertyCif->text(), u"B00000000");
            EXPECT_FALSE(w.bAlta->isEnabled()) << "one registration per site";
            EXPECT_TRUE(w.bModificar->isEnabled());
            EXPECT_TRUE(w.bCerrar->isEnabled());

            // A second row, as an older site may hold: the correction reaches both.
            sql(QStringLiteral("INSERT INTO VerifactuInit (InitDone, PropertyName) VALUES (1, "
                               "'otra')"));
            // The window must start the edit from the stored values, hence the check on "41"
            // before anything is typed.
            pulsa(w.bModificar);
            ASSERT_EQ(w.modo(), frmVeriConf::Modo::Modificacion);
            EXPECT_EQ(w.txtPropertyID->text(), u"41");
            escribe(w.txtPropertyCif, QString());
            pulsa(w.bAceptar);
            EXPECT_EQ(w.modo(), frmVeriConf::Modo::Modificacion) << "no CIF keeps the edit";
            escribe(w.txtPropertyCif, QStringLiteral("B99999999"));
            pulsa(w.bCancelar);
            EXPECT_EQ(w.modo(), frmVeriConf::Modo::Consulta);
            EXPECT_EQ(w.txtPropertyCif->text(), u"B00000000") << "the cancel drops the edit";
            pulsa(w.bModificar);
            escribe(w.txtPropertyName, QStringLiteral("Restaurante Demo"));
            escribe(w.txtPropertyID, QStringLiteral("42"));
            pulsa(w.bAceptar);
            EXPECT_EQ(w.modo(), frmVeriConf::Modo::Consulta);
            capturas(w, QStringLiteral("demo-frmVeriConf-registrado"));
            // Closing the window ends its modal run, and trigger() can return.
            pulsa(w.bCerrar);
        };
        auto *v = Forms::get<frmVerifactu>();
        v->show();
        v->mnuParametros->trigger();
        EXPECT_TRUE(visto);
        Forms::unload<frmVerifactu>();
        if (c.edita) {
            // The six columns both rows must share after "Modificar". InitDone stays each row's
            // own, 0 for the one made by "Alta" and 1 for the one inserted by hand.
            const QString fila = QStringLiteral(
                "5f2c9a1e-77d0-4b6a-9c3e-1d2b3a4c5e6f|a9d31c0e-5b7f-4e21-8a6d-f1e2d3c4b5a6|"
                "Hoteles O'Donnell|Restaurante Demo|B00000000|42|");
            EXPECT_EQ(registro().join(u'\n').toStdString(),
                QStringList({ fila + QStringLiteral("0|1"), fila + QStringLiteral("1|1") })
                    .join(u'\n')
                    .toStdString());
            // Two refusals give two notices in this order; the saves that succeeded and the cancel
            // add none.
            EXPECT_EQ(avisos.join(u'\n').toStdString(),
                std::string("Configuración Veri*factu: El ID de la propiedad en VERI*FACTU "
                            "debe ser un número entero: \"4x1\" no lo es.\n"
                            "Configuración Veri*factu: Escriba el CIF de la propiedad."));
        } else {
            EXPECT_TRUE(registro().isEmpty());
            EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        }
    }
}

} // namespace
