#pragma once

#include "dialogs/Avisos.h"
#include "dialogs/frmNum.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"

#include <QDir>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kuz::test::pickers {

// A stand-in for one of the windows that open the pickers: its name and the named controls
// the pickers read and write (labels, or text boxes where the caller has them).
class PickerCaller : public platform::Form
{
public:
    enum Kind { Caption, Text };
    struct Field
    {
        const char *name;
        Kind kind = Caption;
    };
    PickerCaller(const QString &name, const std::vector<Field> &fields)
        : Form(name)
    {
        for (const Field &f : fields) {
            QWidget *w = f.kind == Caption
                ? static_cast<QWidget *>(new platform::Label(QLatin1String(f.name), this))
                : static_cast<QWidget *>(new platform::TextField(QLatin1String(f.name), this));
            m_fields[QLatin1String(f.name)] = w;
        }
    }
    QWidget *field(const QString &name) const
    {
        auto it = m_fields.find(name);
        return it == m_fields.end() ? nullptr : it->second;
    }
    QString value(const QString &name) const { return platform::controlValue(field(name)); }
    void set(const QString &name, const QString &v) { platform::setControlValue(field(name), v); }
    const std::map<QString, QWidget *> &fields() const { return m_fields; }

private:
    std::map<QString, QWidget *> m_fields;
};

// Answers the dialogs a picker opens: notices and message boxes are recorded and closed, the
// keypad's keys type `clave` (or it is cancelled when that is unset), the picker itself runs
// `accion`.
struct Guion
{
    std::function<void(QDialog &)> accion;
    std::optional<QString> clave;
    QStringList avisos;
    int teclados = 0;

    void instala()
    {
        platform::Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (n == QLatin1String("frmAviso")) {
                avisos << static_cast<dialogs::frmAviso &>(d).cMsg->caption();
                d.accept();
            } else if (n == QLatin1String("MsgBox")) {
                avisos << static_cast<QMessageBox &>(d).text();
                d.accept();
            } else if (n == QLatin1String("frmNum")) {
                ++teclados;
                auto &teclado = static_cast<dialogs::frmNum &>(d);
                EXPECT_TRUE(teclado.lPassword);
                if (clave) {
                    for (QChar c : *clave)
                        teclado.pressKey(c.digitValue());
                    teclado.bAceptar->press();
                } else {
                    teclado.bCancelar->press();
                }
            } else if (accion) {
                accion(d);
            }
        });
    }
};

// The floor plans' table is not in the schema yet: the least of it the picker reads.
inline void creaTablas(platform::Db &db, const std::function<void(const QString &)> &sql)
{
    auto r = db.tableExists(QStringLiteral("PlanningMesa"));
    if (r.ok() && !r.value())
        sql(QStringLiteral("CREATE TABLE PlanningMesa (ID IDENTITY, Departamento INTEGER);"));
}

// Saves a picture of a dialog for a person to look at (KUZ_SCREENSHOT_DIR, else the test's
// program folder).
inline void fotografia(QWidget &w, const QString &nombre)
{
    const QPixmap foto = w.grab();
    EXPECT_FALSE(foto.isNull());
    EXPECT_TRUE(foto.save(QDir(carpetaCapturas()).filePath(nombre + QStringLiteral(".png"))));
}

} // namespace kuz::test::pickers
