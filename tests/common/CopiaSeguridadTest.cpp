/*
 * Exercises the backup of a data file into a COPIA folder beside it, on real files below a folder
 * that plays the part of drive C. The fixture maps the drive and scripts the modal boxes, so a
 * warning is counted and closed instead of blocking the run. The failure cases first make a good
 * copy, then spoil the source or the folder, and check that the call returns false with the good
 * copy intact.
 */
#include "common/CopiaSeguridad.h"
#include "platform/core/Paths.h"
#include "platform/forms/Modal.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <functional>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using namespace kuz;
using namespace kuz::platform;

namespace {

// Runs `work` on a thread that cannot override file permissions, as the program's ordinary
// user runs; so a permission failure shows even when the tests run as root. Capabilities
// belong to the thread: the rest of the test process keeps its own.
void sinPermisosEspeciales(const std::function<void()> &work)
{
    std::thread t([&] {
        __user_cap_header_struct header = { _LINUX_CAPABILITY_VERSION_3, 0 };
        // Version 3 of the capability interface passes 64 bits as two 32-bit words, so the kernel
        // expects an array of two. The three capabilities dropped below have numbers under 32 and
        // all lie in data[0].
        __user_cap_data_struct data[2] = {};
        if (::syscall(SYS_capget, &header, data) == 0) {
            // Clears them from the effective set, the one the kernel consults when it checks file
            // access.
            for (int cap : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
                data[0].effective &= ~(1u << cap);
            ::syscall(SYS_capset, &header, data);
        }
        work();
    });
    // Waits for the thread, so the caller can read what `work` wrote through its references and no
    // reference outlives its variable.
    t.join();
}

QByteArray contenido(const QString &path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one, so comparing two
    // contents does not confuse them.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

void escribe(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct Mensaje
{
    int veces = 0;
    QString titulo;
    QString texto;
};

// Records every message box instead of waiting for a person.
void recogeMensajes(Mensaje &m)
{
    // The handler keeps a reference to m, which must live as long as boxes may open; the fixture
    // passes a member for that reason.
    Modal::script([&m](QDialog &d) {
        ++m.veces;
        m.titulo = d.windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(&d))
            m.texto = box->text();
        // Closes the dialog, since otherwise its modal loop would wait for an answer that never
        // comes.
        d.reject();
    });
}

class CopiaSeguridadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // "C:\DATOS\VENTAS.MDB" lives under the drive folder of this test.
        m_unidad = test::programFolder() + QStringLiteral("unidadC/");
        // Only DATOS is made. COPIA is left out on purpose: the first copy has to create it.
        QDir().mkpath(m_unidad + QStringLiteral("DATOS"));
        Paths::setDriveRoot(u'C', m_unidad);
        m_origen = m_unidad + QStringLiteral("DATOS/VENTAS.MDB");
        m_copia = m_unidad + QStringLiteral("DATOS/COPIA/VENTAS.MDB");
        recogeMensajes(m_mensaje);
    }

    void TearDown() override
    {
        // Let the temporary folder be removed whatever a case changed.
        QFile::setPermissions(m_origen, QFile::ReadOwner | QFile::WriteOwner);
        // The owner needs write and execute on the folder, not just read: without them the files
        // inside cannot be deleted.
        QFile::setPermissions(m_unidad + QStringLiteral("DATOS/COPIA"),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Hidden and system entries are listed too, so that a temporary file left by the copy would
    // show up in the comparison.
    QStringList ficherosCopia() const
    {
        return QDir(m_unidad + QStringLiteral("DATOS/COPIA"))
            .entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    const QString ruta = QStringLiteral("C:\\DATOS\\VENTAS.MDB");
    QString m_unidad, m_origen, m_copia;
    Mensaje m_mensaje;
};

TEST_F(CopiaSeguridadTest, CopiesBesideTheFileAndReplacesTheOlderCopy)
{
    // The length is given because the bytes include a zero, where the constructor would otherwise
    // stop. It counts 19 and not 18, since "ó" takes two bytes in UTF-8.
    escribe(m_origen, QByteArray("primera versión\0\x01\xff", 19));
    EXPECT_TRUE(common::CopiaSeguridad(ruta));
    EXPECT_EQ(contenido(m_copia), contenido(m_origen));

    // The folder exists now; a second copy replaces the first and leaves nothing else behind.
    escribe(m_origen, QByteArray(200000, 'x'));
    EXPECT_TRUE(common::CopiaSeguridad(ruta));
    EXPECT_EQ(contenido(m_copia), QByteArray(200000, 'x'));
    EXPECT_EQ(ficherosCopia(), QStringList { QStringLiteral("VENTAS.MDB") });
    EXPECT_EQ(m_mensaje.veces, 0);
}

TEST_F(CopiaSeguridadTest, AnEmptyPathIsFalseAndSilent)
{
    // An empty path ends the call before it touches the disk: no box, and no COPIA folder.
    EXPECT_FALSE(common::CopiaSeguridad(QString()));
    EXPECT_EQ(m_mensaje.veces, 0);
    EXPECT_FALSE(QDir(m_unidad + QStringLiteral("DATOS/COPIA")).exists());
}

TEST_F(CopiaSeguridadTest, AFailedCopyIsFalseAndKeepsTheOlderCopy)
{
    struct Caso
    {
        const char *nombre;
        std::function<void(const QString &origen, const QString &carpetaCopia)> prepara;
        bool sinPermisos; // runs as an ordinary user would
        QString tituloEsperado; // empty: no message box (a permission failure; the caller warns)
        QString textoEsperado;
    };
    // The read-only row leaves COPIA readable and open to entry, so the older copy can still be
    // compared; what is refused is creating or replacing a file in it.
    const Caso casos[] = {
        { "missing source", [](const QString &origen, const QString &) { QFile::remove(origen); },
            false, QStringLiteral("Error: 53"),
            QStringLiteral("Ha ocurrido el error: \nNo se ha encontrado el archivo") },
        { "unreadable source",
            [](const QString &origen, const QString &) {
                QFile::setPermissions(origen, QFileDevice::Permissions());
            },
            true, QString(), QString() },
        { "unwritable COPIA",
            [](const QString &, const QString &carpeta) {
                QFile::setPermissions(carpeta,
                    QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
            },
            true, QString(), QString() },
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Called by hand to undo the permissions of the previous case; without it the next escribe
        // or copy would fail for the wrong reason. In the first round COPIA does not exist yet and
        // the call changes nothing there.
        TearDown();
        escribe(m_origen, "copia buena");
        ASSERT_TRUE(common::CopiaSeguridad(ruta));
        // The source now differs from the copy, so a failed call that had already overwritten the
        // copy would be noticed.
        escribe(m_origen, "nueva versión");
        m_mensaje = {};
        caso.prepara(m_origen, m_unidad + QStringLiteral("DATOS/COPIA"));

        // Starts as true, so the check for false passes only if the call really ran and returned
        // false.
        bool resultado = true;
        if (caso.sinPermisos)
            sinPermisosEspeciales([&] { resultado = common::CopiaSeguridad(ruta); });
        else
            resultado = common::CopiaSeguridad(ruta);

        EXPECT_FALSE(resultado);
        EXPECT_EQ(contenido(m_copia), QByteArray("copia buena"));
        EXPECT_EQ(ficherosCopia(), QStringList { QStringLiteral("VENTAS.MDB") });
        if (caso.tituloEsperado.isEmpty()) {
            EXPECT_EQ(m_mensaje.veces, 0);
        } else {
            EXPECT_EQ(m_mensaje.veces, 1);
            EXPECT_EQ(m_mensaje.titulo, caso.tituloEsperado);
            EXPECT_EQ(m_mensaje.texto, caso.textoEsperado);
        }
    }
}

TEST_F(CopiaSeguridadTest, AttachingATableDoesNothingAndSucceeds)
{
    // Nothing creates this path under the drive folder, so the true result does not depend on the
    // table being there.
    EXPECT_TRUE(common::AnexaTabla(QStringLiteral("C:\\HOTEL\\PARAM.DBF"), QStringLiteral("PARAM"),
        QStringLiteral("dBase III;"), QString()));
}

} // namespace
