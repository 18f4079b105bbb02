#pragma once

#include "charging/frmCob2.h"
#include "customers/frmAbonados.h"
#include "dialogs/Avisos.h"
#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>

#include <deque>
#include <functional>

namespace kuz::test {

// The demo site (subscriber 1001 "Marta Gil Sanz" with the offer 1 and credits of 3,50 and 1,25)
// on 20 December 2026 at 13:00, subscribers crediting a share of each ticket. Every dialog that
// opens goes through the script: the subscriber dialog and the charging window to the case's
// bodies, the keyboard types the next of `tecleos`, a question box takes the next of
// `respuestas` (Yes / Aceptar when true; No / Cancelar when false or none is left), and every
// notice and box is recorded in `dialogos` as "title: text".
class AbonadosTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        guardados = terminal::Param;
        terminal::cIDKuz = QStringLiteral("1");
        terminal::CargaParametros(terminal::cIDKuz);
        terminal::Param.lTarjetaAbonadoxMenu = 0;
        terminal::Param.lTarjetaAbonadoxPrecio = 1;
        platform::Clock::set(QDateTime(QDate(2026, 12, 20), QTime(13, 0)));
        platform::Modal::script([this](QDialog &d) { responde(d); });
    }
    void TearDown() override
    {
        platform::Modal::script({});
        platform::Clock::reset();
        terminal::Param = guardados;
        terminal::lDtoAbonadoAplicado = false;
        DbTest::TearDown();
    }

    void responde(QDialog &d)
    {
        const QString n = d.objectName();
        if (n == u"frmAbonados") {
            if (enAbonados)
                enAbonados(static_cast<customers::frmAbonados &>(d));
            return;
        }
        if (n == u"frmCob2") {
            if (enCobro)
                enCobro(static_cast<charging::frmCob2 &>(d));
            if (d.isVisible())
                d.reject();
            return;
        }
        if (tecleaSiEsTeclado(d, tecleos))
            return;
        dialogos << textoDialogo(d);
        const bool si = !respuestas.empty() && respuestas.front();
        if (!respuestas.empty())
            respuestas.pop_front();
        if (n == u"MsgBox") {
            auto &m = static_cast<QMessageBox &>(d);
            if (m.standardButtons() & QMessageBox::Yes)
                d.done(si ? QMessageBox::Yes : QMessageBox::No);
            else
                d.done(QMessageBox::Ok);
            return;
        }
        const bool pregunta = d.findChild<platform::TouchButton *>(QStringLiteral("bCancelar"));
        if (auto *b = d.findChild<platform::TouchButton *>(
                !pregunta || si ? QStringLiteral("bAceptar") : QStringLiteral("bCancelar")))
            b->press();
        if (d.isVisible())
            d.reject();
    }

    // The dialog opened from the main window, or from a charging window (not shown) whose
    // subscriber box is its target.
    void abreDesdeMenu()
    {
        platform::Form menu(QStringLiteral("MenuPrin"));
        customers::frmAbonados f;
        f.frm = &menu;
        platform::Modal::run(f);
    }
    void abreDesdeCobro(charging::frmCob2 &cobro)
    {
        customers::frmAbonados f;
        f.frm = &cobro;
        f.oControl = cobro.TarjAbonado;
        platform::Modal::run(f);
    }
    // The subscribers the list shows, by number.
    static QString lista(const customers::frmAbonados &f)
    {
        QStringList ids;
        for (int i = 0; i < f.Data1->rowCount(); ++i)
            ids << f.Data1->value(i, QStringLiteral("IdAbonado")).toString();
        return ids.join(u',');
    }

    terminal::TerminalParams guardados;
    std::function<void(customers::frmAbonados &)> enAbonados;
    std::function<void(charging::frmCob2 &)> enCobro;
    QStringList tecleos;
    std::deque<bool> respuestas;
    QStringList dialogos;
};

} // namespace kuz::test
