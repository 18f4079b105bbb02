/*
 * The fixture loads the demo data, fixes the clock and the terminal's global parameters, and
 * installs one modal script that stands in for the person at the screen. Tests open the window
 * with abre(), press its controls, queue replies in `respuestas` or `otro`, and then compare
 * `avisos` or read the database through valor() and its variants. A test that installs its own
 * modal script gets these answers back by calling responde() again. TearDown drops the script and
 * the windows before the parameters, the clock and the database go back.
 */
#pragma once

// The products window's fixture: the demo site at a night the clocks go forward, the terminal's
// parameters put back after each test, and the dialogs answered as a person would.
#include "dialogs/Avisos.h"
#include "maintenance/frmCateg.h"
#include "maintenance/frmProd.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace frm_prod_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::maintenance::frmCateg;
using kuz::maintenance::frmProd;

const QDate kHoy(2026, 3, 29); // the night the clocks go forward in Madrid

class FrmProd : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        // Half past midnight lies before the jump from 02:00 to 03:00, on a day of 23 hours.
        Clock::set(QDateTime(kHoy, QTime(0, 30)));
        m_dpto = Param.nCodDpto;
        m_tactil = Param.lDesactivaTactil;
        m_accesoDptos = Param.lAccesoDptos;
        // TearDown puts these back by index, so the order here and there must match.
        m_textos = { Param.lPermiteBorrarHistorico, Param.lMuestraInventario,
            Param.lMuestraAtributosGrid };
        Param.lPermiteBorrarHistorico = QStringLiteral("0");
        Param.lMuestraInventario = QStringLiteral("0");
        Param.lMuestraAtributosGrid = QStringLiteral("0");
        Param.nCodDpto = 2;
        Param.lAccesoDptos = QStringLiteral("0");
        Param.lDesactivaTactil = 0;
        nCamareroAutoriza = 1;
        lRecargaPaneles = 0;
        responde();
    }

    void TearDown() override
    {
        // The script captures this fixture, so it is cleared before the fixture is destroyed.
        Modal::script({});
        Forms::unload<frmProd>();
        Forms::unload<frmCateg>();
        lRecargaPaneles = 0;
        Param.nCodDpto = m_dpto;
        Param.lAccesoDptos = m_accesoDptos;
        Param.lPermiteBorrarHistorico = m_textos[0];
        Param.lMuestraInventario = m_textos[1];
        Param.lMuestraAtributosGrid = m_textos[2];
        Param.lDesactivaTactil = m_tactil;
        Clock::reset();
        DbTest::TearDown();
    }

    // Notices are kept as "title: text"; questions (message boxes and the terminal's yes/no box)
    // take the next answer, No when none is left; `otro` runs on any other dialog (pickers, the
    // search) and the keypads are only noted.
    void responde()
    {
        Modal::script([this](QDialog &d) {
            if (auto *mb = qobject_cast<QMessageBox *>(&d)) {
                avisos << test::textoDialogo(d);
                // The empty check comes first because takeFirst() needs an element. With
                // `respuestas` = {true}, the first box gets Yes and the second No. The answer is
                // taken before the buttons are looked at, so a one-key notice uses one up too.
                const bool si = !respuestas.isEmpty() && respuestas.takeFirst();
                // A notice box has neither: its one key closes it.
                if (QAbstractButton *b = mb->button(si ? QMessageBox::Yes : QMessageBox::No))
                    b->click();
                else
                    mb->accept();
                return;
            }
            const QString nombre = d.objectName();
            if (nombre == QLatin1String("frmCateg") || nombre == QLatin1String("frmBusca")
                || nombre == QLatin1String("frmDptos") || nombre == QLatin1String("frmColores")) {
                // Pickers are noted by bare object name, which lets eligeFamilia() remove its own
                // entry by exact match.
                avisos << nombre;
                if (otro)
                    otro(d);
                else
                    d.reject();
                return;
            }
            avisos << test::textoDialogo(d);
            if (nombre == QLatin1String("frmMsgBox")) {
                const bool si = !respuestas.isEmpty() && respuestas.takeFirst();
                auto &caja = static_cast<dialogs::frmMsgBox &>(d);
                (si ? caja.bAceptar : caja.bCancelar)->press();
                return;
            }
            if (nombre == QLatin1String("frmNum") || nombre == QLatin1String("frmTeclado")) {
                d.reject();
                return;
            }
            if (auto *b = d.findChild<TouchButton *>(QStringLiteral("bAceptar")))
                b->click();
            // A result of 0 is both the initial value and Rejected, so a dialog its key left open,
            // or one without that key, is accepted here. One already accepted is left alone.
            if (d.isVisible() || d.result() == 0)
                d.accept();
        });
    }

    frmProd *abre()
    {
        auto *w = Forms::get<frmProd>();
        w->activate();
        return w;
    }

    // Gives the first column of the first row. A failed query fails the test; a query without rows
    // just gives a null value, which cuenta() turns into 0.
    QVariant valor(const QString &sqlText, const QVariantList &params = {})
    {
        auto r = db().first(sqlText, params);
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().toStdString());
        return r.ok() && r->has_value() ? (*r)->value(0) : QVariant();
    }

    int cuenta(const QString &sqlText, const QVariantList &params = {})
    {
        return valor(sqlText, params).toInt();
    }

    QString importe(const QString &sqlText, const QVariantList &params = {})
    {
        auto v = Importe::fromVariant(valor(sqlText, params), Importe());
        // The "?" equals no amount, so an unreadable value cannot pass a comparison.
        return v.ok() ? v->toSqlText() : QStringLiteral("?");
    }

    // The products of the family as the list holds them, by code.
    static QStringList codigos(const frmProd &w)
    {
        QStringList c;
        for (int i = 0; i < w.Data1->rowCount(); ++i)
            c << w.Data1->value(i, QStringLiteral("IdProducto")).toString().trimmed();
        return c;
    }

    // Only the press is sent, so this suits controls that act on it; a standard Qt button clicks
    // on release.
    static void pulsa(QWidget *w)
    {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }

    // Family `id` chosen through the family picker.
    void eligeFamilia(frmProd &w, int id)
    {
        // Set before the click, because the picker is answered while cCategoría_Click() runs, and
        // cleared afterwards so that later pickers are rejected again.
        otro = [id](QDialog &d) {
            auto &c = static_cast<frmCateg &>(d);
            EXPECT_TRUE(c.Data1->findFirst([id](const QSqlRecord &r) {
                return r.value(QStringLiteral("IdCategoria")).toInt() == id;
            })) << "family "
                << id << " among " << c.Data1->rowCount();
            c.bAceptar2_Click();
        };
        w.cCategoría_Click();
        otro = {};
        avisos.removeAll(QStringLiteral("frmCateg"));
    }

    QStringList avisos;
    QList<bool> respuestas;
    std::function<void(QDialog &)> otro;
    int m_dpto = 0;
    int m_tactil = 0;
    QString m_accesoDptos;
    std::array<QString, 3> m_textos;
};

} // namespace frm_prod_tests
