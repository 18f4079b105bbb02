#pragma once

// The closed-documents window offscreen, pressed through its own controls: the dialogs it opens
// are answered as the test says and recorded as they showed.
#include "charging/EmitidosFixture.h"
#include "charging/frmFacts.h"
#include "dialogs/frmNum.h"
#include "hotel/EnlaceHotel.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "support/EnlaceHotelFalso.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QHeaderView>
#include <QSqlRecord>
#include <QTest>

#include <functional>
#include <memory>

namespace kuz::test {

using namespace kuz::charging;
using namespace kuz::platform;

class FactsTest : public EmitidosTest
{
public:
    void SetUp() override
    {
        EmitidosTest::SetUp();
        terminal::Param.lAjustarPantalla = QStringLiteral("0");
        terminal::Param.lMuestraSoloNFacturas = 0;
        terminal::Param.lActivadoSociedad = QStringLiteral("0");
        terminal::Param.lOrdenaEmitidosFechaHora = 0;
        terminal::Param.lTavon = QStringLiteral("0");
        terminal::Param.lRecuperaFac = QStringLiteral("0");
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
        Modal::script([this](QDialog &d) {
            if (auto *v = qobject_cast<frmFacts *>(&d)) {
                if (cuerpo)
                    cuerpo(*v);
                if (v->isVisible())
                    v->bCerrar->press();
                return;
            }
            if (dialogo && dialogo(d))
                return;
            dialogos << test::textoDialogo(d);
            if (auto *k = qobject_cast<dialogs::frmNum *>(&d)) {
                dialogos.last() += u' ' + k->windowTitle();
                if (!teclas.isEmpty()) {
                    for (QChar c : teclas)
                        k->pressKey(c.digitValue());
                    k->bAceptar->press();
                }
            } else if (d.findChild<TouchButton *>(QStringLiteral("bCancelar"))
                && !respuestas.isEmpty() && respuestas.takeFirst()) {
                d.findChild<TouchButton *>(QStringLiteral("bAceptar"))->press();
            }
            if (d.isVisible())
                d.reject();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        hotel::ReiniciaEnlaceHotel();
        EmitidosTest::TearDown();
    }

    // Opens the window on `dpto` and runs `c` on it while it shows.
    int abre(int dpto, std::function<void(frmFacts &)> c)
    {
        terminal::Param.nCodDpto = qint16(dpto);
        cuerpo = std::move(c);
        frmFacts v;
        return Modal::run(v);
    }

    // A column of the grid, top to bottom, as it shows.
    static QStringList columna(frmFacts &v, int col)
    {
        QStringList r;
        auto *m = v.dxDBGrid2->model();
        for (int i = 0; i < m->rowCount(); ++i)
            r << (col == frmFacts::ColEstado ? v.pinturaCelda(i, col).estado
                                             : m->index(i, col).data().toString());
        return r;
    }

    static void pulsaCabecera(frmFacts &v, int col)
    {
        QHeaderView *h = v.dxDBGrid2->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
            QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
    }

    // Rows of both tables as "Tabla|Departamento|Mesa|N_Tiquet|Albaran|Edo".
    QStringList lineas()
    {
        QStringList r;
        for (const char *tabla : { "Tira", "TiraAbierta" }) {
            auto q = db().query(QStringLiteral("SELECT Departamento, Mesa, N_Tiquet, Albaran, Edo "
                                               "FROM %1 ORDER BY Departamento, N_Tiquet, Albaran")
                                    .arg(QLatin1String(tabla)));
            EXPECT_TRUE(q.ok()) << q.error().toStdString();
            if (!q.ok())
                continue;
            for (const QSqlRecord &f : *q) {
                QStringList v { QLatin1String(tabla) };
                for (int i = 0; i < f.count(); ++i)
                    v << f.value(i).toString().trimmed();
                r << v.join(u'|');
            }
        }
        return r;
    }

    std::function<void(frmFacts &)> cuerpo;
    // Answers a dialog before the defaults below; true when it did.
    std::function<bool(QDialog &)> dialogo;
    QStringList dialogos;
    QString teclas; // typed into the keypad, then OK; none: the keypad is closed
    QList<bool> respuestas; // the questions' answers in turn; none left: Cancelar
    std::shared_ptr<test::EnlaceHotelFalso> enlace;
};

} // namespace kuz::test
