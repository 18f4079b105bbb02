#pragma once

// The maintenance windows on the demo site, as terminal "1" in the restaurant sees them: the
// terminal's parameters and identifier come back afterwards, and the windows the test made go
// with it.
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/RecordSet.h"
#include "support/DbFixture.h"
#include "support/EstadoVentasPrueba.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kuz::test {

// What the cards window reads of the staff window: its code box and its department label.
class VentanaPersonal : public platform::Form
{
public:
    VentanaPersonal()
        : Form(QStringLiteral("frmPerso"))
    {
        cCódigo = new platform::TextField(QStringLiteral("cCódigo"), this);
        cCodDpto = new platform::Label(QStringLiteral("cCodDpto"), this);
    }
    platform::TextField *cCódigo;
    platform::Label *cCodDpto;
};

class VentanasDemo : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        m_param = terminal::Param;
        m_idKuz = terminal::cIDKuz;
        terminal::cIDKuz = QStringLiteral("1");
        ventas.departamento = QStringLiteral("1");
    }
    void TearDown() override
    {
        platform::Modal::script({});
        platform::Forms::unloadAll();
        ventanas.clear();
        terminal::Param = m_param;
        terminal::cIDKuz = m_idKuz;
        DbTest::TearDown();
    }

    // The program's one window of its kind, shown and active.
    template <typename T> T *abre()
    {
        auto *w = platform::Forms::get<T>();
        w->show();
        w->activate();
        return w;
    }
    // A window of the test's own, gone at the end.
    template <typename T> T *nueva()
    {
        auto w = std::make_unique<T>();
        T *p = w.get();
        ventanas.push_back(std::move(w));
        return p;
    }
    // Makes the row whose `columna` reads `valor` current.
    static void muestra(platform::RecordSet *lista, const char *columna, const QVariant &valor)
    {
        ASSERT_TRUE(lista->findFirst([&](const QSqlRecord &r) {
            return r.value(QString::fromLatin1(columna)).toString().trimmed()
                == valor.toString().trimmed();
        })) << columna
            << " " << valor.toString().toStdString();
    }

    EstadoVentasPrueba ventas;
    VentanaPersonal perso;
    std::vector<std::unique_ptr<QWidget>> ventanas;

private:
    terminal::TerminalParams m_param;
    QString m_idKuz;
};

} // namespace kuz::test
