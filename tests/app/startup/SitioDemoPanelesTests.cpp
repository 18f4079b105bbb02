#include "app/startup/Startup.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "plans/frmImag.h"
#include "printing/FicheroPie.h"
#include "sales/panel/PanelStore.h"
#include "support/DbFixture.h"
#include "support/TestEnvironment.h"
#include "terminal/Conexion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace kuz {
namespace {

using namespace platform;
namespace panel = sales::panel;

constexpr int kRestaurante = 1;
constexpr int kBar = 2;
constexpr int kPestanaVinos = 6;
constexpr int kPestanaPostres = 5;
constexpr int kPestanaVarios = 11;

QString imagenesDemo()
{
    return test::sourceDir() + QStringLiteral("/db/demo/imagenes");
}

QStringList rotulos(const panel::PanelPage &pagina)
{
    QStringList r;
    for (const panel::PanelSlot &s : pagina.buttons)
        r << (s.filled ? s.caption : QString());
    while (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    return r;
}

// The demo site lets a person page the product tabs of both departments and book from them.
class SitioDemoPaneles : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        if (!HasFatalFailure() && !IsSkipped())
            loadDemo();
    }

    panel::PanelPage pagina(int dpto, int pestana, int numero)
    {
        auto p = panel::page(db(), dpto, pestana, numero, QStringLiteral("EUR"));
        EXPECT_TRUE(p.ok()) << p.error().toStdString();
        return p.ok() ? *p : panel::PanelPage {};
    }
};

// Every main tab of both departments shows products on its own page, each at a price or sold
// at a price asked for; the restaurant has more tabs than the strip's seven buttons, and its
// sub-panel tabs stay off the strip.
TEST_P(SitioDemoPaneles, EveryMainTabShowsProductsAndTheRestaurantHasMoreThanAStrip)
{
    const struct
    {
        int dpto;
        int minimo;
    } casos[] = { { kRestaurante, 8 }, { kBar, 3 } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dpto);
        auto tabs = panel::mainTabs(db(), c.dpto);
        ASSERT_TRUE(tabs.ok()) << tabs.error().toStdString();
        EXPECT_GE(int(tabs->size()), c.minimo);
        for (const panel::PanelTab &t : *tabs) {
            SCOPED_TRACE(t.caption.toStdString());
            EXPECT_FALSE(t.caption.isEmpty());
            EXPECT_NE(t.background, panel::kFondoVacio) << "la pestaña tiene color";
            const panel::PanelPage p = pagina(c.dpto, t.codigo, 0);
            int llenos = 0;
            for (const panel::PanelSlot &s : p.buttons) {
                if (!s.filled)
                    continue;
                ++llenos;
                EXPECT_FALSE(s.caption.isEmpty());
                EXPECT_TRUE(s.precioLibre || s.prices[0] > Importe())
                    << s.caption.toStdString() << " sin precio";
            }
            EXPECT_GE(llenos, 4);
        }
    }
    auto restaurante = panel::mainTabs(db(), kRestaurante);
    ASSERT_TRUE(restaurante.ok());
    EXPECT_GT(int(restaurante->size()), 7) << "la tira de pestañas se desplaza";
    for (const panel::PanelTab &t : *restaurante)
        EXPECT_NE(t.caption, QStringLiteral("Tintos")) << "una subpestaña no va en la tira";

    // No button names a product the catalogue lacks: each would be a blank slot.
    auto huerfanos = db().scalar(
        QStringLiteral("SELECT COUNT(*) FROM Botones b WHERE NOT EXISTS (SELECT 1 FROM Productos p "
                       "WHERE p.IdCategoria = b.IdCategoria AND p.IdProducto = b.IdProducto)"));
    ASSERT_TRUE(huerfanos.ok()) << huerfanos.error().toStdString();
    EXPECT_EQ(huerfanos->toInt(), 0);
}

// The wine tab pages through its glasses, its red bottles and its white bottles; there is no
// third sub-panel.
TEST_P(SitioDemoPaneles, TheWineTabHasTwoSubPanels)
{
    auto n = panel::CuentaSubPestanas(db(), kRestaurante, kPestanaVinos);
    ASSERT_TRUE(n.ok()) << n.error().toStdString();
    EXPECT_EQ(*n, 2);

    const struct
    {
        int numero;
        QStringList rotulos;
    } paginas[] = {
        { 0,
            { "Copa de Rioja crianza", "Copa de Ribera del Duero", "Copa de Albariño",
                "Copa de Verdejo", "Copa de cava" } },
        { 1,
            { "Botella de Rioja crianza", "Botella de Ribera del Duero", "Botella de Priorat",
                "Botella de Toro", "Botella de Mencía" } },
        { 2,
            { "Botella de Albariño", "Botella de Verdejo", "Botella de Godello",
                "Botella de cava brut", "Botella de champán" } },
        { 3, {} },
    };
    for (const auto &p : paginas) {
        SCOPED_TRACE(p.numero);
        const panel::PanelPage pag = pagina(kRestaurante, kPestanaVinos, p.numero);
        EXPECT_EQ(pag.primerCodigo, 40 * p.numero);
        EXPECT_EQ(rotulos(pag), p.rotulos);
    }
}

// What a press meets: the free name and price of the sundries, the tariff picker of the ham
// (with its three tariffs named), a button in colours of its own beside one in its family's.
TEST_P(SitioDemoPaneles, ProductsAskForNamePriceOrTariffAndSomeHaveTheirOwnColours)
{
    const panel::PanelPage varios = pagina(kRestaurante, kPestanaVarios, 0);
    bool descYPrecio = false, soloDesc = false, soloPrecio = false;
    for (const panel::PanelSlot &s : varios.buttons) {
        descYPrecio |= s.descLibre && s.precioLibre;
        soloDesc |= s.descLibre && !s.precioLibre;
        soloPrecio |= !s.descLibre && s.precioLibre;
    }
    EXPECT_TRUE(descYPrecio);
    EXPECT_TRUE(soloDesc);
    EXPECT_TRUE(soloPrecio);
    auto obliga = data::ObligaDescripcionProducto(12, 1201);
    ASSERT_TRUE(obliga.ok()) << obliga.error().toStdString();
    EXPECT_TRUE(*obliga);

    auto pregunta = data::PreguntaSelecTarifaDpto(kRestaurante);
    auto jamon = data::ActivoSelecTarifasProducto(103, 1);
    ASSERT_TRUE(pregunta.ok() && jamon.ok());
    EXPECT_TRUE(*pregunta);
    EXPECT_TRUE(*jamon);
    auto nombres = db().query(QStringLiteral(
        "SELECT TextoSelecTarifa0, TextoSelecTarifa1, TextoSelecTarifa2 FROM Configuracion"));
    ASSERT_TRUE(nombres.ok()) << nombres.error().toStdString();
    ASSERT_EQ(nombres->size(), 1);
    const QSqlRecord &f = nombres->at(0);
    EXPECT_EQ(QStringList({ f.value(0).toString(), f.value(1).toString(), f.value(2).toString() }),
        QStringList({ "Normal", "Terraza", "Noche" }));

    // The ham's three prices differ, so the picker offers a real choice.
    const panel::PanelPage entrantes = pagina(kRestaurante, 1, 0);
    const panel::PanelSlot *ham = nullptr, *croquetas = nullptr;
    for (const panel::PanelSlot &s : entrantes.buttons) {
        if (s.idProducto == 103)
            ham = &s;
        if (s.idProducto == 102)
            croquetas = &s;
    }
    ASSERT_TRUE(ham && croquetas);
    EXPECT_EQ(ham->prices[0], Importe::fromText(QStringLiteral("18.00")).value());
    EXPECT_EQ(ham->prices[1], Importe::fromText(QStringLiteral("19.80")).value());
    EXPECT_EQ(ham->prices[2], Importe::fromText(QStringLiteral("21.60")).value());
    EXPECT_EQ(std::make_pair(ham->background, ham->text), std::make_pair(12, 15));
    EXPECT_EQ(std::make_pair(croquetas->background, croquetas->text), std::make_pair(2, 15));

    auto origenes = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tipos_Origen"));
    auto segmentos = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tipos_Segmento"));
    ASSERT_TRUE(origenes.ok() && segmentos.ok());
    EXPECT_GT(origenes->toInt(), 1);
    EXPECT_GT(segmentos->toInt(), 1);
}

// The restaurant charges a cover service at the price of a real article; the bar 10 % of the
// bill through an article of its own.
TEST_P(SitioDemoPaneles, TheRestaurantChargesPerCoverAndTheBarTenPercent)
{
    const struct
    {
        int dpto;
        bool porcentaje;
        double valor;
        const char *precio; // of the service article in the department
        const char *articulo;
    } casos[] = {
        { kRestaurante, false, 0, "1.80", "Servicio" },
        { kBar, true, 10, "0.00", "Servicio 10 %" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dpto);
        auto anade = data::AnadeServicioDpto(c.dpto);
        auto porcentaje = data::ServicioPorcentajeDpto(c.dpto);
        auto valor = data::PorcentajeServicioDpto(c.dpto);
        ASSERT_TRUE(anade.ok() && porcentaje.ok() && valor.ok());
        EXPECT_TRUE(*anade);
        EXPECT_EQ(*porcentaje, c.porcentaje);
        EXPECT_EQ(*valor, c.valor);
        auto articulo = db().query(
            QStringLiteral("SELECT p.Descripcion, d.FamiliaServicio, d.ArticuloServicio, "
                           "d.NoAñadeServicioPax FROM Departamentos d JOIN Productos p ON "
                           "p.IdCategoria = d.FamiliaServicio AND p.IdProducto = "
                           "d.ArticuloServicio WHERE d.IdDepartamento = ?"),
            { c.dpto });
        ASSERT_TRUE(articulo.ok()) << articulo.error().toStdString();
        ASSERT_EQ(articulo->size(), 1) << "el artículo de servicio existe";
        const QSqlRecord &f = articulo->at(0);
        EXPECT_EQ(f.value(0).toString(), QString::fromUtf8(c.articulo));
        EXPECT_EQ(f.value(3).toInt(), 0) << "el servicio sigue a los comensales";
        auto precio = data::PrecioProductoDpto(f.value(1).toInt(), f.value(2).toInt(), c.dpto, 0);
        ASSERT_TRUE(precio.ok()) << precio.error().toStdString();
        EXPECT_EQ(*precio, Importe::fromText(QString::fromLatin1(c.precio)).value());
    }
}

// After the demo set-up every picture path of the catalogue names a readable file that fits a
// product button (750 x 550 twips), and the demo terminal shows pictures.
TEST_P(SitioDemoPaneles, PicturesPointAtTheirCopiesAfterTheSetUp)
{
    const QString home = test::programFolder();
    const Status st = app::colocaImagenesDemo(db(), imagenesDemo(), home);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();

    auto filas = db().query(
        QStringLiteral("SELECT Descripcion, Imagen FROM Productos WHERE TieneImagen = 1"));
    ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
    EXPECT_GE(filas->size(), 5);
    for (const QSqlRecord &f : *filas) {
        const QString ruta = f.value(1).toString();
        SCOPED_TRACE(ruta.toStdString());
        EXPECT_TRUE(ruta.startsWith(home + QStringLiteral("imagenes/")));
        const QImage imagen(ruta);
        ASSERT_FALSE(imagen.isNull());
        EXPECT_LE(imagen.width(), 50);
        EXPECT_LE(imagen.height(), 36);
    }

    // Every button of the dessert tab carries its picture.
    const panel::PanelPage postres = pagina(kRestaurante, kPestanaPostres, 0);
    int conImagen = 0;
    for (const panel::PanelSlot &s : postres.buttons) {
        if (!s.filled)
            continue;
        EXPECT_TRUE(QFileInfo::exists(s.picture)) << s.caption.toStdString();
        ++conImagen;
    }
    EXPECT_GE(conImagen, 5);

    auto param = db().scalar(QStringLiteral("SELECT Valor FROM Parametros_KUZ WHERE IDKuz = '1' "
                                            "AND Parametro = 'lActivaImagenesKUZ'"));
    ASSERT_TRUE(param.ok()) << param.error().toStdString();
    EXPECT_EQ(param->toString(), QStringLiteral("1"));

    // A demo made again in the same folder replaces the copies and keeps the whole paths.
    ASSERT_TRUE(app::colocaImagenesDemo(db(), imagenesDemo(), home).ok());
    auto otraVez = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Productos WHERE "
                                              "TieneImagen = 1 AND Imagen = ?"),
        { home + QStringLiteral("imagenes/flan.png") });
    ASSERT_TRUE(otraVez.ok()) << otraVez.error().toStdString();
    EXPECT_EQ(otraVez->toInt(), 1);
}

// The picture picker of the demo terminal lists the copies of the demo's sub-folders, the
// desserts among them, from the whole path its images folder parameter takes at the set-up.
TEST_P(SitioDemoPaneles, ThePicturePickerFolderHoldsTheDemoPictures)
{
    const QString home = test::programFolder();
    ASSERT_TRUE(app::colocaImagenesDemo(db(), imagenesDemo(), home).ok());
    auto carpeta = db().scalar(QStringLiteral("SELECT Valor FROM Parametros_KUZ WHERE IDKuz = "
                                              "'1' AND Parametro = 'lRutaImagenes'"));
    ASSERT_TRUE(carpeta.ok()) << carpeta.error().toStdString();
    EXPECT_EQ(carpeta->toString(), QDir(home).absoluteFilePath(QStringLiteral("imagenes")) + u'/');
    const QString raiz = carpeta->toString();
    EXPECT_EQ(plans::CarpetasImagenes(raiz),
        (QStringList { QStringLiteral("bebidas"), QStringLiteral("postres") }));
    const QStringList postres = plans::ImagenesCarpeta(raiz + QStringLiteral("postres"));
    EXPECT_TRUE(postres.contains(raiz + QStringLiteral("postres/flan.png")))
        << postres.join(u' ').toStdString();
    EXPECT_GE(postres.size(), 7);
    EXPECT_GE(plans::ImagenesCarpeta(raiz + QStringLiteral("bebidas")).size(), 3);
}

// The demo's bills end with the site's footer: its copy in the program folder, named by the
// demo terminal's parameter relative to that folder (so that each terminal reads its own), also
// when the demo is made again over an older copy.
TEST_P(SitioDemoPaneles, TheFooterFileIsCopiedAndNamed)
{
    const QString home = test::programFolder();
    const QString origen = test::sourceDir() + QStringLiteral("/db/demo/pie.txt");
    for (int vez = 0; vez < 2; ++vez) {
        const Status st = app::colocaPieDemo(db(), origen, home);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
    }
    auto filas = db().query(QStringLiteral("SELECT Valor FROM Parametros_KUZ WHERE IDKuz = '1' "
                                           "AND Parametro = 'lRutaFicheroPie'"));
    ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
    ASSERT_EQ(filas->size(), 1);
    const QString ruta = filas->at(0).value(0).toString();
    EXPECT_EQ(ruta, QStringLiteral("pie.txt"));
    QFile copia(QDir(home).absoluteFilePath(ruta));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copia.readAll().startsWith("Gracias por su visita\r\n"));
    const auto lineas = printing::LeeFicheroPie(ruta);
    ASSERT_TRUE(lineas.has_value());
    EXPECT_EQ(lineas->value(0), QByteArray("Gracias por su visita"));

    const Status falta = app::colocaPieDemo(db(), origen + QStringLiteral(".no"), home);
    ASSERT_FALSE(falta.ok());
    EXPECT_TRUE(falta.error().startsWith(QStringLiteral("No se puede copiar el fichero")));
}

// A folder that cannot be made stops the set-up with its name, and no path is changed.
TEST_P(SitioDemoPaneles, AFolderThatCannotBeMadeIsNamed)
{
    const QString home = test::programFolder() + QStringLiteral("bloqueado/");
    ASSERT_TRUE(QDir().mkpath(home));
    QFile estorbo(home + QStringLiteral("imagenes"));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly)); // a file where the folder should go
    estorbo.close();

    const Status st = app::colocaImagenesDemo(db(), imagenesDemo(), home);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.error().contains(QStringLiteral("No se puede crear la carpeta")))
        << st.error().toStdString();
    auto cambiadas = db().scalar(QStringLiteral(
        "SELECT COUNT(*) FROM Productos WHERE TieneImagen = 1 AND Imagen NOT LIKE 'imagenes/%'"));
    ASSERT_TRUE(cambiadas.ok()) << cambiadas.error().toStdString();
    EXPECT_EQ(cambiadas->toInt(), 0);
}

KUZ_INSTANTIATE_DB_TEST(SitioDemoPaneles);

// kuz --init-db --demo places the pictures in the program folder, where the catalogue points.
TEST(InitDbDemo, PlacesTheProductPicturesWhereTheCatalogueFindsThem)
{
    test::writeIni("[Orbanza]\r\nProvider=SQLite\r\nDataSource=demo.db\r\nIDKuz=1\r\n");
    ASSERT_EQ(app::inicializaBaseDatos(true), QString());
    auto filas = terminal::ConexionBD().query(
        QStringLiteral("SELECT Imagen FROM Productos WHERE TieneImagen = 1"));
    ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
    ASSERT_FALSE(filas->isEmpty());
    for (const QSqlRecord &f : *filas) {
        const QString ruta = f.value(0).toString();
        EXPECT_TRUE(QFileInfo(ruta).isAbsolute()) << ruta.toStdString();
        EXPECT_TRUE(QFileInfo::exists(ruta)) << ruta.toStdString();
    }
    terminal::ConexionBD().close();
}

} // namespace
} // namespace kuz
