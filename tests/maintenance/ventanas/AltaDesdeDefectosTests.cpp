// "Alta" in every maintenance window of the demo site starts from the defaults of a new record:
// the card after "Alta" is the same whichever record was shown before, and holds the defaults
// named below (a department's kitchen printers and copies, a card method's hotel code).
#include "maintenance/frmArti.h"
#include "maintenance/frmCateg.h"
#include "maintenance/frmFamilia.h"
#include "maintenance/frmIni.h"
#include "maintenance/frmMTarj.h"
#include "maintenance/frmManD.h"
#include "maintenance/frmOfertas.h"
#include "maintenance/frmPagos.h"
#include "maintenance/frmPerso.h"
#include "maintenance/frmUsuario.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "maintenance/ventanas/VentanasDemo.h"
#include "support/EstadoVentasPrueba.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QSqlRecord>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace alta_desde_defectos_tests {

using namespace kuz;
using namespace kuz::maintenance;
using platform::Forms;
using platform::Modal;

// What the cards window reads of the staff window: its code box and its department label.
bool enLista(QWidget *w)
{
    // The walk starts at the parent, so a list or tree is not counted as being inside itself; what
    // counts is a widget that sits within one, such as an editor placed in a row. That is what
    // lets estado still read the check marks of a QTreeWidget that stands directly on the card.
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView *>(p))
            return true;
    return false;
}

// Every control of the window by name (or kind and place) with what it holds.
QMap<QString, QString> estado(QWidget &ventana)
{
    // QMap orders by key, so two snapshots compare equal by name and value, whatever order
    // findChildren gives.
    QMap<QString, QString> e;
    // Counts the controls recorded so far, not all the widgets met: those skipped leave it
    // unchanged. It tells apart controls that have no name or share one, and two snapshots of the
    // same window match as long as the same controls turn up in the same order.
    int n = 0;
    for (QWidget *w : ventana.findChildren<QWidget *>()) {
        if (enLista(w))
            continue;
        QString valor;
        // The first cast that fits decides how the value is read. A button that cannot be checked
        // fails its test, falls through the remaining casts and is left out, since it holds no
        // state of the record.
        if (auto *t = qobject_cast<QLineEdit *>(w))
            valor = t->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isCheckable())
            valor = b->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
        else if (auto *c = qobject_cast<QComboBox *>(w))
            valor = c->currentText();
        else if (auto *d = qobject_cast<QDateTimeEdit *>(w))
            valor = d->dateTime().toString(Qt::ISODate);
        else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            valor = p->toPlainText();
        else if (auto *l = qobject_cast<platform::Label *>(w))
            valor = l->caption();
        else if (auto *a = qobject_cast<QTreeWidget *>(w)) {
            // One character for each top-level item, so three items with the first and last
            // checked give "x.x". A partly checked item counts as a dot, and an empty tree gives
            // an empty string.
            for (int i = 0; i < a->topLevelItemCount(); ++i)
                valor += a->topLevelItem(i)->checkState(0) == Qt::Checked ? u'x' : u'.';
        } else
            continue;
        // An unnamed control takes its class and position, for example "QLineEdit#4" when four
        // controls were recorded before it.
        const QString nombre = w->objectName().isEmpty()
            ? QString::fromLatin1(w->metaObject()->className()) + u'#' + QString::number(n)
            : w->objectName();
        ++n;
        // A repeated name gets the counter after its increment, so a second control of the same
        // name recorded after seven others is stored with "#8" and does not overwrite the first
        // one.
        e.insert(e.contains(nombre) ? nombre + u'#' + QString::number(n) : nombre, valor);
    }
    return e;
}

// Text for the failure message, one line per differing control as "name: first / second". It walks
// the keys of the first map, and a control absent from the second reads there as empty. The
// verdict itself comes from comparing the maps.
std::string diferencias(const QMap<QString, QString> &a, const QMap<QString, QString> &b)
{
    QStringList d;
    for (auto it = a.begin(); it != a.end(); ++it)
        if (b.value(it.key()) != it.value())
            d << it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" / ")
                    + b.value(it.key());
    return d.join(u'\n').toStdString();
}

// The demo site with, beside its records, a second one of each kind that differs from the
// first in everything a card shows.
class AltaDesdeDefectos : public test::VentanasDemo
{
protected:
    void SetUp() override
    {
        VentanasDemo::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone, so it
        // has to be tested here before any SQL is run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The values are chosen to differ from the defaults, so that anything carried over shows:
        // nCopiasZ is 3 where a new department must show 1, and Moneda is USD where it must show
        // EUR. The departments of employee 3 are deleted before the two inserts, which leaves
        // exactly those two rows. Card 1009 gives employee 2 the second card that the frmMTarj
        // case moves to.
        sql(QStringLiteral(
            "UPDATE Departamentos SET Impresora3 = 'Cocina Fría', Impresora4 = 'Postres', "
            "nCopiasCocina1 = 3, nCopiasCocina2 = 2, PitidoImpresora1 = 1, CopiasImpCocina = 2, "
            "nCopiasZ = 3, MesaBarra = 500, Moneda = 'USD', AllInc = 1, RutaLogo = 'logo.png', "
            "nCopiasPreticket = 2, TieneImpLaser = 1 WHERE IdDepartamento = 1;"
            "UPDATE Formas_Pago SET CODIGO_PMS_CLOUD = 'CASH', nom_pms_cloud = 'Efectivo', "
            "CopiasImp = 3, NoActuFront = 1, ImprimePieTicket = 1 WHERE IdDepartamento = 1 "
            "AND Tipo = 0;"
            "UPDATE Personal SET ADMIN = 1, PuedeInvitar = 1, Anular = 1, NoCierreTicketCero = 1, "
            "CostePersonal = 12.5 WHERE IdCodPersonal = 3;"
            "DELETE FROM Personal_Departamentos WHERE IdCodPersonal = 3; INSERT INTO "
            "Personal_Departamentos (IdCodPersonal, IdDepartamento) VALUES (3, 1), "
            "(3, 2);"
            "UPDATE Usuarios SET PrecioCostePersonal = 9.5 WHERE Usuario = 'caja';"
            "UPDATE ALM_ARTICULOS SET Unidad = 'Litro', PRECIO_COSTE = 3 WHERE IdProducto = 102;"
            "UPDATE TiposOfertas SET EsDescuento = 1, Oferta_Porcentaje = 35 WHERE IDOFERTA = 2;"
            "INSERT INTO TarjetasCamarero (IdTarjeta, IdCamarero, IdDepartamento) VALUES "
            "(1009, 2, 1)"));
        test::respondeDialogos(avisos, respuestas);
    }

    // Both tests end by expecting this list to be empty.
    QStringList avisos;
    QList<bool> respuestas;
};
KUZ_INSTANTIATE_DB_TEST(AltaDesdeDefectos);

// Two checks complement each other. Equal snapshots after two different records show that nothing
// was carried over, and the named defaults catch a card that is equally wrong both times.
TEST_P(AltaDesdeDefectos, AltaStartsFromTheDefaultsWhicheverRecordWasShown)
{
    // One row of the table below. The loop calls abre first, then muestra, alta and cancela for
    // record 0 and again for record 1. A null aparte means there is nothing extra to compare, and
    // a null ficha means the whole window is the card.
    struct Caso
    {
        // Also used as the failure trace and as the stem of the screenshot names.
        const char *ventana;
        // Besides returning the window, it stores the typed pointer that the other callbacks of
        // the row use, so it must run before them.
        std::function<QWidget *()> abre;
        // Makes record 0 or 1 current.
        std::function<void(int)> muestra;
        // The second round can start because cancela ends the new record begun by alta.
        std::function<void()> alta, cancela;
        // What the window keeps beside its controls.
        std::function<QString()> aparte;
        // Controls and the default each must hold after "Alta".
        std::vector<std::pair<const char *, const char *>> defectos;
        // The card, where it is not the whole window (the list's own boxes left out).
        std::function<QWidget *()> ficha = nullptr;
    };
    // These stay null until the matching abre runs. The lambdas capture them by reference because
    // the table is built before any window exists; a copy would keep the null.
    frmManD *manD = nullptr;
    frmPagos *pagos = nullptr;
    frmPerso *persoW = nullptr;
    frmUsuario *usuario = nullptr;
    frmFamilia *familia = nullptr;
    frmArti *arti = nullptr;
    frmMTarj *tarj = nullptr;
    frmOfertas *ofertas = nullptr;
    frmIni *ini = nullptr;
    frmCateg *categ = nullptr;
    const Caso casos[] = {
        { "frmManD", [&] { return manD = abre<frmManD>(); },
            [&](int k) { muestra(manD->Data1, "IdDepartamento", k == 0 ? 1 : 2); },
            [&] { manD->bAlta->press(); }, [&] { manD->bCancelar->press(); },
            [&] {
                // State held in arrays of the window, which estado cannot see. Copies come first,
                // then a slash, then PitidoCocina: five single copies give a string that starts
                // "11111/". Department 1 has 3 and 2 in its first copy columns, so a leftover
                // would change it.
                QString s;
                for (int c : manD->nCopiasCocina)
                    s += QString::number(c);
                s += u'/';
                for (int p : manD->PitidoCocina)
                    s += QString::number(p);
                return s;
            },
            { { "cCódigo", "" }, { "cDescripción", "" }, { "nCopiasZ", "1" },
                { "cContadorMesa", "100" }, { "nCopiasComanda", "1" }, { "cMoneda", "EUR" },
                { "cAllInc", "[ ]" }, { "cLaser", "[ ]" }, { "txtLogoInicio", "" },
                { "txtnPretickets", "0" } } },
        { "frmPagos", [&] { return pagos = abre<frmPagos>(); },
            [&](int k) { muestra(pagos->Data1, "Tipo", k); }, [&] { pagos->bAlta->press(); },
            [&] { pagos->bCancelar->press(); }, nullptr,
            { { "cCódigo", "" }, { "txtCodPagoCloud", "0" }, { "txtNomPagoCloud", "0" },
                { "cActuFront", "[ ]" }, { "CheckPie", "[ ]" }, { "txtCodHotel", "0" } } },
        { "frmPerso", [&] { return persoW = abre<frmPerso>(); },
            [&](int k) { muestra(persoW->Data1, "IdCodPersonal", k == 0 ? 3 : 4); },
            [&] { persoW->bAlta->press(); }, [&] { persoW->bCancelar->press(); }, nullptr,
            { { "cCódigo", "" }, { "cCosteHora", "0" }, { "cInvita", "[ ]" },
                { "bAnulaManual", "[ ]" }, { "txtCodigosTarjeta", "" } } },
        { "frmUsuario", [&] { return usuario = abre<frmUsuario>(); },
            [&](int k) {
                // Users are located by Nombre, not by a numeric key as in most other rows.
                muestra(usuario->Data1, "Nombre",
                    k == 0 ? QStringLiteral("Administrador") : QStringLiteral("Caja"));
            },
            [&] { usuario->bAlta->press(); }, [&] { usuario->bCancelar->press(); }, nullptr,
            { { "cDescripción", "" }, { "cCosteHora", "0" } } },
        { "frmFamilia", [&] { return familia = abre<frmFamilia>(); },
            [&](int k) { muestra(familia->Data1, "IdFamilia", k + 1); },
            [&] { familia->bAlta->press(); }, [&] { familia->bCancelar->press(); }, nullptr,
            { { "cCódigo", "" }, { "cDescripción", "" } } },
        { "frmArti", [&] { return arti = abre<frmArti>(); },
            [&](int k) { muestra(arti->Data1, "IdProducto", k == 0 ? 101 : 102); },
            [&] { arti->bAlta->press(); }, [&] { arti->bCancelar->press(); }, nullptr,
            { { "cDescripción", "" }, { "cCoste", "0" }, { "CmbUnidadM", "< Sin Asignar >" } } },
        { "frmMTarj",
            [&] {
                // The cards window takes its employee and department from perso, the fixture's
                // staff window, not from persoW above. Both values are set, and frm assigned,
                // before load. They match card 1009, inserted in SetUp for employee 2 in
                // department 1.
                perso.cCódigo->setText(QStringLiteral("2"));
                perso.cCodDpto->setCaption(QStringLiteral("1"));
                tarj = nueva<frmMTarj>();
                tarj->frm = &perso;
                tarj->load();
                tarj->show();
                tarj->activate();
                return tarj;
            },
            [&](int k) { muestra(tarj->Data1, "IdTarjeta", k == 0 ? 1001 : 1009); },
            [&] { tarj->bAlta->press(); }, [&] { tarj->bCancelar->press(); }, nullptr,
            { { "txtNTarjeta", "" } } },
        { "frmOfertas",
            [&] {
                ofertas = nueva<frmOfertas>();
                ofertas->load();
                ofertas->show();
                return ofertas;
            },
            [&](int k) { muestra(ofertas->Data1, "IdOferta", k + 1); },
            [&] { ofertas->bAlta->press(); }, [&] { ofertas->bCancelar->press(); }, nullptr,
            { { "cDescripción", "" }, { "EsDescuento", "[ ]" }, { "EsSuplemento", "[ ]" },
                { "txtValorDto", "0" } } },
        { "frmIni",
            [&] {
                // The snapshot for this window is limited to frModi through the last member of the
                // row, and its new record is cancelled with Command2.
                ini = nueva<frmIni>();
                ini->load();
                ini->activate();
                return ini;
            },
            [&](int k) {
                muestra(ini->Data1, "Parametro",
                    k == 0 ? QStringLiteral("lVerGridVentas") : QStringLiteral("lMulbre"));
            },
            [&] { ini->bAlta->press(); }, [&] { ini->Command2->press(); }, nullptr,
            { { "txtParametro", "" }, { "txtValor", "0" }, { "txtInfo", "" } },
            [&] { return ini->frModi; } },
        { "frmCateg", [&] { return categ = abre<frmCateg>(); },
            [&](int k) { muestra(categ->Data1, "IdCategoria", k + 1); },
            [&] { categ->bAlta_Click(); }, [&] { categ->bCancelar_Click(); }, nullptr,
            { { "cCódigo", "" }, { "cDescripción", "" } } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ventana);
        QWidget *w = c.abre();
        // A fatal failure here leaves the test, so the windows further down the table are not
        // tried.
        ASSERT_NE(w, nullptr);
        QMap<QString, QString> tras[2];
        QString aparte[2];
        // Both rounds use the same window, so the second also meets whatever the first Alta and
        // its cancel left behind.
        for (int k : { 0, 1 }) {
            c.muestra(k);
            c.alta();
            // Must fall between alta and cancela, while the controls still hold the new record.
            tras[k] = estado(c.ficha ? *c.ficha() : *w);
            if (c.aparte)
                aparte[k] = c.aparte();
            // One round is enough for the pictures, as both cards should be equal. They are taken
            // before the cancel, with the snapshot already stored.
            if (k == 1) {
                const QString nombre = QString::fromLatin1(c.ventana) + QStringLiteral("-alta");
                EXPECT_TRUE(test::guardaEnPantalla(*w, nombre));
                EXPECT_TRUE(test::guardaEnPantalla(
                    *w, nombre + QStringLiteral("_1920"), QSize(1920, 1080)));
            }
            c.cancela();
        }
        EXPECT_EQ(tras[0], tras[1]) << diferencias(tras[0], tras[1]);
        EXPECT_EQ(aparte[0], aparte[1]);
        for (const auto &[control, defecto] : c.defectos) {
            // QMap::value gives an empty string for a missing key, so without this check a renamed
            // control would pass wherever the expected default is empty.
            ASSERT_TRUE(tras[1].contains(QString::fromUtf8(control))) << control;
            EXPECT_EQ(tras[1].value(QString::fromUtf8(control)), QString::fromUtf8(defecto))
                << control;
        }
    }
    EXPECT_EQ(avisos, QStringList()) << avisos.join(u'\n').toStdString();
}

// The two faults by name: a new department has no kitchen printer and one copy for each, and a
// card method made after the cash one shown has no hotel code.
TEST_P(AltaDesdeDefectos, ANewDepartmentAndACardMethodInheritNothing)
{
    auto *d = abre<frmManD>();
    muestra(d->Data1, "IdDepartamento", 1);
    // Proves that the old printer really is on screen; otherwise the empty captions expected after
    // Alta would prove nothing.
    ASSERT_EQ(d->cImp[3]->caption(), QStringLiteral("Cocina Fría"));
    d->bAlta->press();
    // Index 3 shows Impresora3, so the positions follow the column numbers; index 0 is not looked
    // at.
    for (size_t i = 1; i < d->cImp.size(); ++i)
        EXPECT_EQ(d->cImp[i]->caption(), QString()) << i;
    EXPECT_EQ(d->nCopiasCocina, (std::array<int, 5> { 1, 1, 1, 1, 1 }));
    d->cCódigo->setText(QStringLiteral("9"));
    d->cDescripción->setText(QStringLiteral("Terraza"));
    d->bAceptar->press();
    // Reads back the saved row, since a clean card could still be stored with old values. COALESCE
    // is needed because a NULL printer would turn the whole concatenation into NULL. Expected are
    // two empty printers, then 1, 1, 1 and EUR; values inherited from department 1 would give
    // "Cocina Fría|Postres|3|2|3|USD".
    EXPECT_EQ(filas({ "SELECT COALESCE(Impresora3, '') || '|' || COALESCE(Impresora4, '') || '|' "
                      "|| nCopiasCocina1 || '|' || CopiasImpCocina || '|' || nCopiasZ || '|' || "
                      "Moneda FROM Departamentos WHERE IdDepartamento = 9" }),
        QStringList { "||1|1|1|EUR" });

    auto *p = abre<frmPagos>();
    muestra(p->Data1, "Tipo", 0);
    ASSERT_EQ(p->txtCodPagoCloud->text(), QStringLiteral("CASH"));
    p->bAlta->press();
    // Chosen after Alta, so that it applies to the new method; the saved row must then have Tipo
    // 1.
    p->bTipo[1]->setChecked(true);
    p->cCódigo->setText(QStringLiteral("29"));
    p->cDescripción->setText(QStringLiteral("Tarjeta regalo"));
    p->cCódigoFront->setText(QStringLiteral("TRG"));
    p->bAceptar->press();
    // Tipo 1, code 0 and one copy. Values carried over from the cash method would read "1|CASH|3".
    EXPECT_EQ(filas({ "SELECT Tipo || '|' || CODIGO_PMS_CLOUD || '|' || CopiasImp FROM "
                      "Formas_Pago WHERE IdDepartamento = 1 AND IdCodFormaPago = 29" }),
        QStringList { "1|0|1" });
    EXPECT_EQ(avisos, QStringList()) << avisos.join(u'\n').toStdString();
}

} // namespace alta_desde_defectos_tests
