#pragma once

#include "maintenance/frmVerifactu.h"

#include <QDateEdit>
#include <QString>
#include <QVariant>

#include <optional>

namespace kuz::maintenance {

// One command's exchange with the middleware: while it lives the requests show their state in
// the status label and the window's commands are off, but for the cancel key. A command begun
// while another one waits gets a false one and does nothing.
// Most commands begin by asking for a token: with one, the wait is false also when none came
// (the window has told why).
class frmVerifactu::Espera
{
public:
    enum class Token { No, ConTitulo, SinTitulo };
    explicit Espera(frmVerifactu &v, Token token = Token::No);
    ~Espera();
    Espera(const Espera &) = delete;
    Espera &operator=(const Espera &) = delete;
    explicit operator bool() const { return m_libre && (!m_conToken || !m_token.isEmpty()); }
    const QString &token() const { return m_token; }

private:
    frmVerifactu &m_v;
    bool m_libre;
    bool m_conToken;
    QString m_token;
    fiscal::verifactu::EsperaVerifactu m_espera;
    std::optional<fiscal::verifactu::AmbitoEsperaVerifactu> m_ambito;
};

// The window's two halves share these.
namespace verifactu {
// A stored day as the grids show it, "dd/mm/yyyy".
QString fechaLista(const QVariant &v);
QDateEdit *selectorFecha(const QString &name, QWidget *parent);
} // namespace verifactu

} // namespace kuz::maintenance
