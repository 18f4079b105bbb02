#include "support/SitioDemoImpresion.h"

#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"

#include <gtest/gtest.h>

namespace kuz::test {

void SitioDemoImpresion::SetUp()
{
    DbTest::SetUp();
    ASSERT_TRUE(carpeta.isValid());
    loadDemo();
    // A site before its first Z: the demo's closed month would count in every closing, and so
    // would the operations and production rows its Z logged.
    sql(QStringLiteral("DELETE FROM TiraZ; UPDATE Departamentos SET ContadorZ = 0; DELETE FROM "
                       "Operaciones_Usuarios; DELETE FROM TotalProducciones;"));
    terminal::cIDKuz = QStringLiteral("1");
    terminal::CargaParametros(terminal::cIDKuz);
    // The demo's payment methods print the site's footer file.
    cuentasEnCarpeta(carpeta.path());
    platform::Modal::script([this](QDialog &d) {
        avisos << textoDialogo(d);
        d.reject();
    });
}

void SitioDemoImpresion::TearDown()
{
    platform::Modal::script({});
    platform::RawPrinter::shared().configure({});
    DbTest::TearDown();
}

} // namespace kuz::test
