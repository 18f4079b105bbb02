// The picture picker over a folder of its own: the sub-folders and pictures it lists, in name
// order, what a click, "Borrar Imagen Actual", "Aceptar" and "Cerrar" leave in the caller's
// control, and the images folder that cannot be listed. The picker is opened by name, as the
// products window opens it.
#include "plans/frmImag.h"

#include "dialogs/DialogosNombre.h"
#include "dialogs/PaletaColores.h"
#include "platform/core/Paths.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::plans::frmImag;

namespace imagen_tests {

// alfa holds a red PNG, a green JPEG and a blue BMP (named so that only an order without
// regard to case puts them so), a text file, a text file named as a PNG and a hidden picture;
// "Beta" is empty; zeta holds a yellow PNG. A hidden folder and a loose picture are beside them.
class Imagenes : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(dir.isValid());
        raiz = dir.filePath(QStringLiteral("imagenes"));
        for (const char *sub : { "alfa", "Beta", "zeta", ".escondida" })
            ASSERT_TRUE(QDir().mkpath(raiz + u'/' + QString::fromLatin1(sub)));
        dibuja(QStringLiteral("alfa/A_rojo.png"), Qt::red);
        dibuja(QStringLiteral("alfa/b_verde.jpg"), Qt::green);
        dibuja(QStringLiteral("alfa/c_azul.bmp"), Qt::blue);
        dibuja(QStringLiteral("alfa/.oculta.png"), Qt::cyan);
        dibuja(QStringLiteral("zeta/amarillo.png"), Qt::yellow);
        dibuja(QStringLiteral(".escondida/negro.png"), Qt::black);
        dibuja(QStringLiteral("suelta.png"), Qt::magenta);
        escribe(QStringLiteral("alfa/léeme.txt"), "no es una imagen");
        escribe(QStringLiteral("alfa/falsa.png"), "tampoco es una imagen");
        ponCarpeta(raiz + u'/');

        etiqueta = new Label(QStringLiteral("ImagenMuestra"), &llamador);
        etiqueta->setPixmap(QPixmap::fromImage(solida(Qt::gray)));
        dialogs::ponTag(etiqueta, QStringLiteral("/antigua.png"));
    }

    void TearDown() override
    {
        Modal::script({});
        Paths::clearDriveRoots();
        DbTest::TearDown();
    }

    static QImage solida(Qt::GlobalColor color)
    {
        QImage imagen(40, 30, QImage::Format_RGB32);
        imagen.fill(color);
        return imagen;
    }

    void dibuja(const QString &nombre, Qt::GlobalColor color)
    {
        ASSERT_TRUE(solida(color).save(raiz + u'/' + nombre)) << nombre.toStdString();
    }

    void escribe(const QString &nombre, const QByteArray &texto)
    {
        QFile f(raiz + u'/' + nombre);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }

    void ponCarpeta(const QString &valor)
    {
        sql(QStringLiteral("DELETE FROM Parametros_KUZ WHERE Parametro = 'lRutaImagenes'"));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, "
                                             "Valor) VALUES (?, 'lRutaImagenes', ?)"),
                            { cIDKuz, valor })
                        .ok());
    }

    // Opens the picker by name over the caller, as the products window does (one control for
    // both results); `enPicker` acts on it, then it is closed as it left itself or accepted.
    void abre(const std::function<void(frmImag &)> &enPicker)
    {
        Modal::script([&](QDialog &d) {
            auto *p = qobject_cast<frmImag *>(&d);
            if (!p) {
                dialogos << test::textoDialogo(d);
                d.accept();
                return;
            }
            enPicker(*p);
            if (p->isVisible())
                p->accept();
        });
        ASSERT_TRUE(dialogs::AbreDialogo(QStringLiteral("frmImag"), &llamador, etiqueta,
            [this](Form &d) { d.oControl2 = etiqueta; }));
    }

    static QStringList carpetas(const frmImag &p)
    {
        QStringList l;
        for (int i = 0; i < p.cmbAuto->count(); ++i)
            l << p.cmbAuto->itemText(i);
        return l;
    }

    // The thumbnails' files, relative to the images folder.
    QStringList miniaturas(frmImag &p) const
    {
        espera(p);
        QStringList l;
        for (int i = 0; i < p.ListaImagenes->count(); ++i) {
            const QListWidgetItem *item = p.ListaImagenes->item(i);
            EXPECT_TRUE(item->text().isEmpty());
            l << QDir(raiz).relativeFilePath(item->data(Qt::UserRole).toString());
        }
        return l;
    }

    // The thumbnails are read between the window's events: lets them all in.
    static void espera(frmImag &p)
    {
        while (p.cargando())
            QCoreApplication::processEvents();
    }

    static void pulsa(frmImag &p, int i)
    {
        espera(p);
        QListWidget *lista = p.ListaImagenes;
        lista->doItemsLayout();
        const QRect r = lista->visualItemRect(lista->item(i));
        ASSERT_FALSE(r.isEmpty()) << "thumbnail " << i;
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    }

    // The colour the caller's picture shows: "ninguna" without one.
    QString colorLlamador() const
    {
        const QPixmap dibujo = etiqueta->pixmap();
        if (dibujo.isNull())
            return QStringLiteral("ninguna");
        const QColor c = dibujo.toImage().pixelColor(dibujo.width() / 2, dibujo.height() / 2);
        const struct
        {
            const char *nombre;
            Qt::GlobalColor color;
        } colores[] = { { "gris", Qt::gray }, { "rojo", Qt::red }, { "verde", Qt::green },
            { "azul", Qt::blue }, { "amarillo", Qt::yellow } };
        for (const auto &k : colores) {
            const QColor e(k.color);
            if (std::abs(e.red() - c.red()) + std::abs(e.green() - c.green())
                    + std::abs(e.blue() - c.blue())
                < 40)
                return QString::fromLatin1(k.nombre);
        }
        return c.name();
    }

    QTemporaryDir dir;
    QString raiz;
    Form llamador { QStringLiteral("frmLlamador") };
    Label *etiqueta = nullptr;
    QStringList dialogos;
};

} // namespace imagen_tests

using namespace imagen_tests;

// Folders and pictures in name order, whatever the letter case; only folders that are not
// hidden, only files that read as pictures. The folder is read through the path helper, so a
// Windows-style parameter on a mapped drive names the same folder.
TEST_P(Imagenes, ListsTheFoldersAndTheirPicturesInNameOrder)
{
    Paths::setDriveRoot(u'z', dir.path());
    for (const QString &parametro : { raiz + u'/', QStringLiteral("z:\\imagenes\\") }) {
        SCOPED_TRACE(parametro.toStdString());
        ponCarpeta(parametro);
        QStringList enAlfa, enBeta, enZeta, vistas;
        abre([&](frmImag &p) {
            vistas = carpetas(p);
            enAlfa = miniaturas(p);
            for (int i : { 1, 2 }) {
                p.cmbAuto->setCurrentIndex(i);
                p.cmbAuto_Click();
                (i == 1 ? enBeta : enZeta) = miniaturas(p);
            }
        });
        EXPECT_EQ(vistas,
            (QStringList {
                QStringLiteral("alfa"), QStringLiteral("Beta"), QStringLiteral("zeta") }));
        EXPECT_EQ(enAlfa,
            (QStringList { QStringLiteral("alfa/A_rojo.png"), QStringLiteral("alfa/b_verde.jpg"),
                QStringLiteral("alfa/c_azul.bmp") }));
        EXPECT_TRUE(enBeta.isEmpty());
        EXPECT_EQ(enZeta, QStringList { QStringLiteral("zeta/amarillo.png") });
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
    }
}

// What the caller's control shows and keeps in its tag after the picker's keys. The clicks
// write at once; "Cerrar" takes back only the path.
TEST_P(Imagenes, TheCallerKeepsWhatTheClicksAndKeysLeave)
{
    enum Paso { Pulsa0, Pulsa1, Pulsa2, Borra, BorraFichero0, Aceptar, Cerrar };
    struct Caso
    {
        const char *nombre;
        std::vector<Paso> pasos;
        const char *color;
        const char *tag; // relative to the images folder; "" empty, "antigua" untouched
    };
    const Caso casos[] = {
        { "two clicks then Aceptar", { Pulsa0, Pulsa1, Aceptar }, "verde", "alfa/b_verde.jpg" },
        { "Aceptar without a click", { Aceptar }, "gris", "antigua" },
        { "Cerrar after a click", { Pulsa2, Cerrar }, "azul", "" },
        { "Cerrar without a click", { Cerrar }, "gris", "" },
        { "Borrar then Aceptar", { Pulsa0, Borra, Aceptar }, "ninguna", "" },
        { "a click on a picture gone since the listing", { BorraFichero0, Pulsa0, Aceptar }, "gris",
            "antigua" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dibuja(QStringLiteral("alfa/A_rojo.png"), Qt::red);
        etiqueta->setPixmap(QPixmap::fromImage(solida(Qt::gray)));
        dialogs::ponTag(etiqueta, QStringLiteral("/antigua.png"));
        abre([&](frmImag &p) {
            for (Paso paso : c.pasos) {
                switch (paso) {
                case Pulsa0:
                case Pulsa1:
                case Pulsa2:
                    pulsa(p, int(paso) - int(Pulsa0));
                    break;
                case Borra:
                    p.bBaja->press();
                    break;
                case BorraFichero0:
                    espera(p); // listed first
                    ASSERT_TRUE(QFile::remove(raiz + QStringLiteral("/alfa/A_rojo.png")));
                    break;
                case Aceptar:
                    p.bAceptar->press();
                    break;
                case Cerrar:
                    p.bCerrar->press();
                    break;
                }
            }
            EXPECT_FALSE(p.isVisible()) << "the last key closes the picker";
        });
        EXPECT_EQ(colorLlamador(), QString::fromLatin1(c.color));
        const QString tag = QString::fromLatin1(c.tag);
        EXPECT_EQ(dialogs::tagControl(etiqueta),
            tag == u"antigua"   ? QStringLiteral("/antigua.png")
                : tag.isEmpty() ? QString()
                                : QDir(raiz).absoluteFilePath(tag));
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
    }
}

// A folder that cannot be listed, or one without sub-folders, opens the picker empty and
// without a word; the caller keeps its picture.
TEST_P(Imagenes, AFolderThatCannotBeListedGivesEmptyLists)
{
    const QString vacia = dir.filePath(QStringLiteral("vacia"));
    ASSERT_TRUE(QDir().mkpath(vacia));
    for (const QString &parametro : { dir.filePath(QStringLiteral("no_existe")) + u'/',
             vacia + u'/', QString(), raiz + QStringLiteral("/alfa/A_rojo.png") }) {
        SCOPED_TRACE(parametro.toStdString());
        ponCarpeta(parametro);
        int carpetasVistas = -1, miniaturasVistas = -1;
        abre([&](frmImag &p) {
            carpetasVistas = p.cmbAuto->count();
            miniaturasVistas = p.ListaImagenes->count();
            p.bAceptar->press();
        });
        EXPECT_EQ(carpetasVistas, 0);
        EXPECT_EQ(miniaturasVistas, 0);
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
        EXPECT_EQ(colorLlamador(), QStringLiteral("gris"));
        EXPECT_EQ(dialogs::tagControl(etiqueta), QStringLiteral("/antigua.png"));
    }
}

// The demo's pictures, as a person sees them.
TEST_P(Imagenes, ShowsTheDemoPictures)
{
    ponCarpeta(test::sourceDir() + QStringLiteral("/db/demo/imagenes/"));
    QStringList vistas;
    abre([&](frmImag &p) {
        vistas = carpetas(p);
        p.cmbAuto->setCurrentIndex(int(vistas.indexOf(QStringLiteral("postres"))));
        p.cmbAuto_Click();
        espera(p);
        EXPECT_GE(p.ListaImagenes->count(), 7);
        EXPECT_TRUE(test::guardaEnPantalla(p, QStringLiteral("frmImag")));
        p.cmbAuto->setCurrentIndex(int(vistas.indexOf(QStringLiteral("bebidas"))));
        p.cmbAuto_Click();
        espera(p);
        EXPECT_TRUE(test::guardaEnPantalla(p, QStringLiteral("frmImag-bebidas")));
    });
    EXPECT_EQ(vistas, (QStringList { QStringLiteral("bebidas"), QStringLiteral("postres") }));
}

// A folder of many photographs: its thumbnails are read a few at a time between the window's
// events, so a call queued once the folder is chosen runs before the last one is in, and the
// window goes on answering; in the end every picture is listed, once.
TEST_P(Imagenes, AFolderOfManyPicturesLeavesTheWindowAnswering)
{
    const QString muchas = raiz + QStringLiteral("/muchas");
    ASSERT_TRUE(QDir().mkpath(muchas));
    constexpr int kFotos = 30;
    QImage foto(320, 240, QImage::Format_RGB32);
    foto.fill(Qt::darkGreen);
    for (int i = 0; i < kFotos; ++i)
        ASSERT_TRUE(foto.save(muchas + QStringLiteral("/foto%1.jpg").arg(i, 2, 10, QChar(u'0'))));
    bool llamada = false;
    int alLlamar = -1, leidas = 0, alFinal = -1;
    abre([&](frmImag &p) {
        QObject::connect(&p, &frmImag::miniaturasLeidas, [&] { ++leidas; });
        p.cmbAuto->setCurrentIndex(p.cmbAuto->findText(QStringLiteral("muchas")));
        leidas = 0;
        p.cmbAuto_Click();
        QMetaObject::invokeMethod(
            &p,
            [&] {
                llamada = true;
                alLlamar = p.ListaImagenes->count();
            },
            Qt::QueuedConnection);
        espera(p);
        alFinal = p.ListaImagenes->count();
    });
    EXPECT_TRUE(llamada);
    EXPECT_LT(alLlamar, kFotos);
    EXPECT_EQ(alFinal, kFotos);
    EXPECT_EQ(leidas, 1);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
}

KUZ_INSTANTIATE_DB_TEST(Imagenes);
