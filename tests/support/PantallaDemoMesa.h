#pragma once

#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/PantallaDemo.h"
#include "support/SitioDemoImpresion.h"

#include <QTest>

namespace kuz::test {

// The demo restaurant's sales screen on one table, opened once its lines are written; a test
// touches its keys as a finger does.
class PantallaDemoMesa : public SitioDemoImpresion
{
protected:
    // From the test's SetUp, once the site is up: `lineas` (SQL) writes the table's lines.
    void abreMesa(const QString &lineas, const QString &mesa = QStringLiteral("40"))
    {
        sql(lineas);
        v = abrePantallaDemo(mesa);
    }
    void TearDown() override
    {
        platform::Modal::script({});
        platform::Forms::unload<sales::fKUZ>();
        SitioDemoImpresion::TearDown();
    }

    static void toca(QWidget *w)
    {
        QTest::mousePress(w, Qt::LeftButton);
        QTest::mouseRelease(w, Qt::LeftButton);
    }

    sales::fKUZ *v = nullptr;
};

} // namespace kuz::test
