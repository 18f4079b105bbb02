#pragma once

// Two departments on one spooled receipt printer: 1 with prices including 10 % VAT, 2 with
// 10 % added on top; their payment methods (the same codes, other names and copies); closed
// documents written into Tira line by line; dialogs answered from a list and written down.
#include "dialogs/Avisos.h"
#include "platform/core/Clock.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/CabeceraTicket.h"
#include "printing/PerfilImpresora.h"
#include "printing/TrabajoTexto.h"
#include "printing/ticket/SeccionesTicketFinal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace kuz::test {

// The job's lines, each ended with CR LF.
inline QByteArray lineasJob(std::initializer_list<QByteArray> ls)
{
    QByteArray out;
    for (const QByteArray &l : ls)
        out += l + "\r\n";
    return out;
}
// Program text in the printer's code page, without the NUL of a converted field.
inline QByteArray textoT(const char *utf8)
{
    return printing::TrabajoTexto().texto(QString::fromUtf8(utf8));
}
inline QByteArray oemT(const char *utf8)
{
    return printing::TrabajoTexto().oem(QString::fromUtf8(utf8));
}
// `valor` right-aligned in `ancho` columns.
inline QByteArray der(const QByteArray &valor, int ancho)
{
    return valor.size() >= ancho ? valor.left(ancho) : sp(int(ancho - valor.size())) + valor;
}

// An item line: units in 3 columns, the description in 32, unit price in 6, amount in 7.
inline QByteArray lineaItem(const char *uds, const char *desc, const char *pu, const char *sub)
{
    const QString t = QString::fromLatin1(der(uds, 3)) + u' '
        + QString::fromUtf8(desc).leftJustified(32, u' ', true) + QStringLiteral("  ")
        + QString::fromLatin1(der(pu, 6)) + u' ' + QString::fromLatin1(der(sub, 7));
    return printing::TrabajoTexto().oem(t);
}
// The column heading between its rules.
inline QByteArray encabezadoColumnas()
{
    return printing::TrabajoTexto().oem(QStringLiteral("Uni Descripción").leftJustified(31)
        + QString(10, u' ') + QStringLiteral("P/U    Sub."));
}

// The profile's size codes and the printer's rule.
inline const QByteArray S1 = "\x1b!\x01"_b;
inline const QByteArray S33 = "\x1b!!"_b;
inline const QByteArray RAYA(52, '\xc4');

// A grouped line of a document.
struct LineaDoc
{
    const char *desc; // nullptr: Null (the product's description is printed)
    double unidades;
    const char *importe;
    bool noAplicaDto = false;
    const char *dtoLinea = "0";
};

// A payment slot of a document.
struct SlotDoc
{
    int formaPago;
    const char *importe; // without VAT
    const char *conIva; // as tendered
    const char *habitacion = "";
    const char *nombre = "";
};

class TicketFinalTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(carpeta.isValid());
        // Print files of this test only, so that what is left behind can be seen.
        tmpAnterior = qgetenv("TMPDIR");
        QDir().mkpath(carpeta.filePath(QStringLiteral("tmp")));
        qputenv("TMPDIR", carpeta.filePath(QStringLiteral("tmp")).toUtf8());

        reiniciaInterruptores();

        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda, IVA, IdCodIVA, "
            "Impresora1, Tiquet, Albaran) VALUES "
            "(1, 'Bar', 'EUR', 10, 1, 'Tickets;USB01', 5000, 40), "
            "(2, 'Terraza', 'EUR', 10, 2, 'Tickets;USB01', 7000, 70);"
            "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas, Inicializar, "
            "Tamaño, Corte, Cabecera1) VALUES "
            "(1, 'Tickets;USB01', 1, 0, 'CHR(27) & CHR(64)', 'Chr(27) + \"!\" + Chr(~)', "
            "'CHR(27) & \"i\"', '\"Bar O''Neil\"'), "
            "(2, 'Tickets;USB01', 1, 0, 'CHR(27) & CHR(64)', 'Chr(27) + \"!\" + Chr(~)', "
            "'CHR(27) & \"i\"', '\"Bar O''Neil\"');"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
            "CopiasImp, ImprimePieTicket) VALUES "
            "(1, 1, 'Efectivo', 0, 2, 0), (1, 2, 'Visa', 1, 1, 0), "
            "(1, 3, 'Habitación', 2, 1, 0), (1, 6, 'Invitación', 3, 1, 0), "
            "(1, 7, 'Cheque regalo', 0, 1, 1), "
            "(2, 1, 'Contado', 0, 3, 0), (2, 2, 'Tarjeta', 1, 1, 0), "
            "(2, 3, 'Habitación', 2, 1, 0), (2, 6, 'Invitación', 3, 1, 0);"));

        platform::RawPrinter::shared().configure(
            { { QStringLiteral("Tickets"), QStringLiteral("spool:") + cola() } });
        platform::Modal::script([this](QDialog &d) {
            auto *msg = d.findChild<platform::Label *>(QStringLiteral("cMsg"));
            dialogos << (msg ? d.windowTitle() + QStringLiteral(": ") + msg->caption()
                             : textoDialogo(d));
            // Questions take the next answer (none left: Cancelar); notices are only read.
            const bool pregunta = d.findChild<platform::TouchButton *>(QStringLiteral("bCancelar"));
            const bool si = !pregunta || (!respuestas.isEmpty() && respuestas.takeFirst());
            auto *boton = d.findChild<platform::TouchButton *>(
                si ? QStringLiteral("bAceptar") : QStringLiteral("bCancelar"));
            if (boton)
                boton->press();
            else
                d.reject();
        });
    }
    void TearDown() override
    {
        platform::Modal::script({});
        platform::RawPrinter::shared().configure({});
        platform::Clock::reset();
        printing::ReiniciaPerfilImpresora();
        terminal::lLeeDeTemporal = false;
        qputenv("TMPDIR", tmpAnterior);
        DbTest::TearDown();
    }

    // The terminal's switches as a load leaves them ("0" and the other defaults), the tax name
    // "IVA ", no footer file, no profile loaded, the screen's department in euros.
    void reiniciaInterruptores()
    {
        terminal::Param = terminal::TerminalParams();
        for (const terminal::ParamDef &d : terminal::terminalParamCatalogue())
            if (d.kind == terminal::ParamKind::Text && d.member)
                *static_cast<QString *>(d.member(terminal::Param))
                    = QString::fromUtf8(d.defaultText);
        terminal::Param.cImpuesto = QStringLiteral("IVA ");
        terminal::Param.lRutaFicheroPie = carpeta.filePath(QStringLiteral("no-hay-pie.txt"));
        printing::ReiniciaPerfilImpresora();
        printing::ReiniciaCabeceraTicket();
        terminal::lIdiomaActual = 1;
        terminal::lLeeDeTemporal = false;
        terminal::lActivaConexionFrontSQL = false;
        terminal::cMonedaDpto = QStringLiteral("EUR");
        terminal::cTextoDonativo = QStringLiteral("Donativo ONG");
    }

    QString cola() const { return carpeta.filePath(QStringLiteral("t")); }
    QList<QByteArray> trabajos() const { return trabajosEnCola(cola()); }
    // The names of the spooled jobs' files.
    QStringList nombresTrabajos() const
    {
        return QDir(cola()).entryList({ QStringLiteral("*.prn") }, QDir::Files, QDir::Name);
    }
    // Print files left in the temporary folder.
    QStringList ficherosSueltos() const
    {
        return QDir(carpeta.filePath(QStringLiteral("tmp"))).entryList(QDir::Files);
    }
    int contador(int dpto, const char *columna)
    {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM Departamentos WHERE IdDepartamento = ?")
                        .arg(QLatin1String(columna)),
                { dpto })
            ->toInt();
    }

    // A closed document of table B-12: its lines, its slots and, on every row, `columnas`
    // ("Dto = 10, DtoClub = 1"). Closed on 18-12-2026 at 13:05 by waiter 3 for 2 diners.
    void documento(int dpto, int ticket, int albaran, const std::vector<LineaDoc> &lineas,
        const std::vector<SlotDoc> &pagos = {}, const QString &columnas = {})
    {
        int secuencia = 0;
        for (const LineaDoc &l : lineas) {
            ++secuencia;
            auto r = db().exec(
                QStringLiteral(
                    "INSERT INTO Tira (Departamento, Mesa, Secuencia, Comensales, Categoria, "
                    "Codigo, \"Desc\", Unidades, Importe, N_Tiquet, Albaran, TicketInvitacion, "
                    "Camarero, Fecha, HoraCierreTicket, NoAplicaDto, DtoLinea, Dto, DtoClub, "
                    "Tips, Donativo, ImporteAbononadoPromocion, Fk_IdCliente, Fp0, Imp0, "
                    "Imp0Iva, Imp1, Imp2, Imp3, Imp4, Edo) VALUES (?, 'B-12', ?, 2, 1, ?, ?, ?, "
                    "?, ?, ?, 0, 3, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                    "'Cobrado')"),
                { dpto, secuencia, secuencia,
                    l.desc ? QVariant(QString::fromUtf8(l.desc)) : QVariant(), // Null
                    l.unidades, QString::fromLatin1(l.importe), ticket, albaran,
                    QDate(2026, 12, 18), QTime(13, 5), l.noAplicaDto ? 1 : 0,
                    QString::fromLatin1(l.dtoLinea) });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
        int i = 0;
        for (const SlotDoc &s : pagos) {
            const QString n = QString::number(i++);
            auto r = db().exec(QStringLiteral("UPDATE Tira SET Fp%1 = ?, Imp%1 = ?, Imp%1Iva = ?, "
                                              "Hab%1 = ?, Nom%1 = ? WHERE Departamento = ?")
                                   .arg(n),
                { s.formaPago, QString::fromLatin1(s.importe), QString::fromLatin1(s.conIva),
                    QString::fromUtf8(s.habitacion), QString::fromUtf8(s.nombre), dpto });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
        if (!columnas.isEmpty())
            sql(QStringLiteral("UPDATE Tira SET %1 WHERE Departamento = %2;")
                    .arg(columnas)
                    .arg(dpto));
    }

    // The ticket of (dpto, ticket) read and begun as the print begins it, its profile loaded.
    printing::ticket::TicketFinal ticket(int dpto, int numero)
    {
        printing::ticket::TicketFinal t;
        t.llamada.nDpto = dpto;
        t.llamada.numDocumento = numero;
        t.llamada.numTicket = numero;
        auto perfil = printing::CargaImpresora(dpto, QStringLiteral("Tickets;USB01"));
        EXPECT_TRUE(perfil.ok() && *perfil);
        auto d = printing::ticket::LeeDocumentoCerrado(db(), dpto,
            printing::ticket::seleccionDocumento(numero, numero, 0, 0), { .porPromocion = true });
        EXPECT_TRUE(d.ok()) << d.error().toStdString();
        if (d.ok())
            t.documento = *d;
        if (!t.documento.vacio()) {
            const platform::Status st = printing::ticket::IniciaTicketFinal(t);
            EXPECT_TRUE(st.ok()) << st.error().toStdString();
        }
        return t;
    }

    QTemporaryDir carpeta;
    QByteArray tmpAnterior;
    QStringList dialogos;
    QList<bool> respuestas;
};

} // namespace kuz::test
