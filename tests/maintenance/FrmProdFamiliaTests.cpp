// The products window's commands beyond the card, pressed as a person does: the deletion under
// the staff right and the terminal's history policy, with the list positioned after it; the
// card's kitchen settings copied onto the family; the move of a product to another family.
#include "maintenance/FrmProdPrueba.h"
#include "support/Textos.h"

namespace frm_prod_familia_tests {

using namespace frm_prod_tests;
using test::lista;

class FrmProdFamilia : public FrmProd
{
protected:
    static void posiciona(frmProd &w, int producto)
    {
        ASSERT_TRUE(w.Data1->findFirst([producto](const QSqlRecord &r) {
            return r.value(QStringLiteral("IdProducto")).toInt() == producto;
        })) << "product "
            << producto;
    }

    // Product 12 of family 3 with two panel buttons and, when asked, a component in Nexo and a
    // history line in TiraZ; nothing logged.
    void preparaProducto12(bool nexo, bool tiraZ)
    {
        sql(QStringLiteral(
            "DELETE FROM Productos WHERE IdCategoria = 3 AND IdProducto = 12;"
            "DELETE FROM Botones WHERE IdCategoria = 3 AND IdProducto = 12;"
            "DELETE FROM Nexo WHERE IdCategoria = 3 AND IdProducto = 12;"
            "DELETE FROM TiraZ WHERE Categoria = 3 AND Codigo = 12;"
            "DELETE FROM Operaciones_Usuarios;"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, NoVisible) VALUES (3, "
            "12, 'Rape', 0);"
            "INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, IdCategoria, "
            "IdProducto) VALUES (1, 90, 1, 3, 12), (2, 91, 5, 3, 12)"));
        if (nexo)
            sql(QStringLiteral("INSERT INTO Nexo (IdCategoria, IdProducto, Categoria, Codigo, "
                               "Descripcion) VALUES (3, 12, 1, 101, 'Ensalada')"));
        if (tiraZ)
            sql(QStringLiteral("INSERT INTO TiraZ (Departamento, Mesa, Categoria, Codigo, "
                               "Unidades, Importe) VALUES (1, '1', 3, 12, 1, 1)"));
    }

    // Product 12's rows: in Productos, its buttons, its history lines and the deletion's log.
    QString estado12()
    {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(cuenta(QStringLiteral(
                "SELECT COUNT(*) FROM Productos WHERE IdCategoria = 3 AND IdProducto = 12")))
            .arg(cuenta(QStringLiteral(
                "SELECT COUNT(*) FROM Botones WHERE IdCategoria = 3 AND IdProducto = 12")))
            .arg(cuenta(
                QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Categoria = 3 AND Codigo = 12")))
            .arg(valor(QStringLiteral("SELECT MAX(Operacion) FROM Operaciones_Usuarios WHERE "
                                      "Camarero = 1"))
                     .toString());
    }
};

} // namespace frm_prod_familia_tests

using namespace frm_prod_familia_tests;

// Every combination of the staff right, the policy, the links in Nexo and the history in TiraZ:
// what the user is told and whether product 12 of family 3 goes, with its buttons and its log
// row "BORRADO ARTICULO: 12/3"; its history lines always stay.
TEST_P(FrmProdFamilia, TheDeletionFollowsTheRightThePolicyTheLinksAndTheHistory)
{
    const QString bloqueada = QStringLiteral("Permisos de Usuario: Opción Bloqueada");
    const QString enlazado = QStringLiteral(
        "Error: No se puede eliminar el producto 12\n por que posee productos relacionados...");
    const QString pregunta = QStringLiteral("Eliminar Registro: ¿Desea eliminar el Producto: 12?");
    const QString facturado = QStringLiteral(
        "Imposible Borrar Artículo: No se puede Borrar, este Artículo tiene Facturación");
    const struct
    {
        bool bloqueado;
        const char *politica;
        bool nexo, tiraZ, respuesta;
        QStringList avisos;
        bool borrado;
    } casos[] = {
        { true, "1", false, false, true, { bloqueada }, false },
        { true, "1", true, true, true, { bloqueada }, false },
        { true, "0", false, false, true, { bloqueada }, false },
        { true, "0", true, true, true, { bloqueada }, false },
        { false, "1", true, false, true, { enlazado }, false },
        { false, "1", true, true, true, { enlazado }, false },
        { false, "1", false, true, true, { pregunta }, true },
        { false, "1", false, false, true, { pregunta }, true },
        { false, "1", false, false, false, { pregunta }, false },
        { false, "0", false, true, true, { facturado }, false },
        { false, "0", true, true, true, { facturado }, false },
        { false, "0", true, false, true, {}, true },
        { false, "0", false, false, true, {}, true },
        // Any value but "1" is the strict policy.
        { false, "", false, true, true, { facturado }, false },
        { false, "2", true, false, true, {}, true },
    };
    auto *w = abre();
    for (const auto &c : casos) {
        SCOPED_TRACE(::testing::Message()
            << "bloqueado " << c.bloqueado << " politica '" << c.politica << "' nexo " << c.nexo
            << " tiraZ " << c.tiraZ << " respuesta " << c.respuesta);
        preparaProducto12(c.nexo, c.tiraZ);
        sql(c.bloqueado
                ? QStringLiteral("UPDATE Personal SET NoModiArticulos = 1 WHERE IdCodPersonal = 1")
                : QStringLiteral(
                    "UPDATE Personal SET NoModiArticulos = 0 WHERE IdCodPersonal = 1"));
        Param.lPermiteBorrarHistorico = QString::fromUtf8(c.politica);
        eligeFamilia(*w, 3);
        posiciona(*w, 12);
        avisos.clear();
        respuestas = { c.respuesta };
        w->bEliminar->press();
        EXPECT_EQ(avisos, c.avisos);
        const QString historia = c.tiraZ ? QStringLiteral("1") : QStringLiteral("0");
        EXPECT_EQ(estado12(),
            c.borrado ? QStringLiteral("0 0 %1 BORRADO ARTICULO: 12/3").arg(historia)
                      : QStringLiteral("1 2 %1 ").arg(historia));
        EXPECT_EQ(codigos(*w).contains(QStringLiteral("12")), !c.borrado);
    }
}

// After a deletion with the history policy the list stands on its second row, on the one
// product left, or, with none left, disables its keys; with the strict policy it stands on its
// first row with the card cleared.
TEST_P(FrmProdFamilia, TheListIsPositionedAfterADeletionAsThePolicySays)
{
    sql(QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (40, 'Postres');"
                       "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, NoVisible) "
                       "VALUES (40, 1, 'Flan', 0), (40, 2, 'Natillas', 0), (40, 3, 'Tarta', 0)"));
    auto *w = abre();
    eligeFamilia(*w, 40);
    Param.lPermiteBorrarHistorico = QStringLiteral("1");
    const struct
    {
        int borra;
        const char *lista, *ficha;
        bool teclas;
    } pasos[] = {
        { 1, "2,3", "3/Tarta", true },
        { 3, "2", "2/Natillas", true },
        { 2, "", "/", false },
    };
    for (const auto &p : pasos) {
        SCOPED_TRACE(p.borra);
        posiciona(*w, p.borra);
        respuestas = { true };
        w->bEliminar_Click();
        EXPECT_EQ(codigos(*w).join(u','), QString::fromUtf8(p.lista));
        EXPECT_EQ(w->cCódigo->text() + u'/' + w->cDescripción->text(), QString::fromUtf8(p.ficha));
        for (TouchButton *b : { w->bEliminar, w->bModificar, w->bArribaM, w->bAbajoM })
            EXPECT_EQ(b->isEnabled(), p.teclas) << b->objectName().toStdString();
    }

    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, NoVisible) "
                       "VALUES (40, 1, 'Flan', 0), (40, 2, 'Natillas', 0), (40, 3, 'Tarta', 0)"));
    Param.lPermiteBorrarHistorico = QStringLiteral("0");
    eligeFamilia(*w, 40);
    posiciona(*w, 2);
    avisos.clear();
    w->bEliminar_Click();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(codigos(*w).join(u','), QStringLiteral("1,3"));
    EXPECT_EQ(w->Data1->currentRow(), 0);
    EXPECT_EQ(w->cCódigo->text() + u'/' + w->cDescripción->text(), QStringLiteral("/"));
}

// A deletion whose button delete fails tells the database's reason and leaves the product, its
// buttons, the list and the log as they were.
TEST_P(FrmProdFamilia, AFailedDeletionIsToldAndChangesNothing)
{
    preparaProducto12(false, false);
    rehusa("DELETE", QStringLiteral("Botones"), {}, QStringLiteral("botones bloqueados"));
    auto *w = abre();
    eligeFamilia(*w, 3);
    posiciona(*w, 12);
    avisos.clear();
    w->bEliminar_Click();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("botones bloqueados")))
        << avisos[0].toStdString();
    EXPECT_EQ(estado12(), QStringLiteral("1 2 0 "));
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("12"));
    EXPECT_EQ(codigos(*w).first(), QStringLiteral("12"));
}

// The card's kitchen settings, whatever the mode, go to every product of the family, hidden
// ones too, after the question: an empty second printer is Null, an empty fifth the empty text.
TEST_P(FrmProdFamilia, TheKitchenSettingsGoToTheWholeFamilyAfterTheQuestion)
{
    // The distinct kitchen settings of family 8, and of family 1 that must not change.
    const auto familia = [this](int id) {
        return lista(filas({ id == 8 ? "SELECT DISTINCT ImprimeCocina, EnviaPredCocina, "
                                       "Impresora1, Impresora2, Impresora3, Impresora5 FROM "
                                       "Productos WHERE IdCategoria = 8"
                                     : "SELECT DISTINCT ImprimeCocina, EnviaPredCocina, "
                                       "Impresora1, Impresora2, Impresora3, Impresora5 FROM "
                                       "Productos WHERE IdCategoria = 1" }));
    };
    sql(QStringLiteral("UPDATE Productos SET ImprimeCocina = 0, EnviaPredCocina = 1, "
                       "Impresora1 = 'Vieja;lp0', Impresora2 = 'Vieja;lp0', Impresora3 = NULL, "
                       "Impresora5 = 'Vieja;lp0'"));
    const std::string otra = familia(1);
    auto *w = abre();
    eligeFamilia(*w, 8);
    w->bModificar_Click();
    w->cImpCocina->setChecked(true);
    w->cEnvioPred->setChecked(false);
    for (int i = 0; i < 9; ++i)
        w->txtImp[size_t(i)]->setCaption(
            i == 1 || i == 4 ? QString() : QStringLiteral("Cocina%1;lp%1").arg(i + 1));
    const QString pregunta
        = QStringLiteral("Elige opción: ¿Deseas Aplicar estos Cambios a toda la Familia?(Si/No)");

    avisos.clear();
    respuestas = { false };
    w->btnAPlicaConfig->press();
    EXPECT_EQ(avisos, QStringList { pregunta });
    EXPECT_EQ(familia(8), lista({ "0|1|Vieja;lp0|Vieja;lp0|Null|Vieja;lp0" }));

    avisos.clear();
    respuestas = { true };
    w->txtImp[8]->setCaption(QStringLiteral("Cocina9;lp9"));
    w->btnAPlicaConfig->press();
    EXPECT_EQ(avisos, QStringList { pregunta });
    EXPECT_EQ(familia(8), lista({ "1|0|Cocina1;lp1|Null|Cocina3;lp3|" }));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Productos WHERE IdCategoria = 8 AND "
                                    "Impresora9 = 'Cocina9;lp9'")),
        cuenta(QStringLiteral("SELECT COUNT(*) FROM Productos WHERE IdCategoria = 8")));
    EXPECT_EQ(familia(1), otra);
    // The product being changed keeps what was typed on its card.
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Modificación"));
    EXPECT_EQ(w->txtImp[1]->caption(), QString());
}

// The move takes the product with its buttons and its history into the family typed, after the
// question; the day's lines keep the old family. An empty, unknown or occupied destination is
// refused with nothing changed, and No changes nothing and says nothing more.
TEST_P(FrmProdFamilia, AProductMovesWithItsButtonsAndHistoryOrIsRefused)
{
    sql(QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, NoVisible) VALUES (4, 9, "
        "'Rioja', 0), (4, 11, 'Ribera', 0), (6, 11, 'Brut', 0);"
        "INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, IdCategoria, "
        "IdProducto) VALUES (1, 90, 1, 4, 9), (2, 91, 2, 4, 9);"
        "INSERT INTO TiraZ (Departamento, Mesa, Categoria, Codigo, Unidades, Importe) VALUES "
        "(1, '1', 4, 9, 1, 1), (1, '2', 4, 9, 2, 2);"
        "INSERT INTO Tira (Departamento, Mesa, Categoria, Codigo, Unidades, Importe) VALUES "
        "(1, '1', 4, 9, 1, 1)"));
    const auto estado = [this] {
        return lista(filas({ "SELECT 'P', IdCategoria, IdProducto FROM Productos WHERE "
                             "IdProducto IN (9, 11) ORDER BY IdCategoria, IdProducto",
            "SELECT 'B', IdCategoria, COUNT(*) FROM Botones WHERE IdProducto = 9 GROUP BY "
            "IdCategoria",
            "SELECT 'Z', Categoria, COUNT(*) FROM TiraZ WHERE Codigo = 9 GROUP BY Categoria",
            "SELECT 'T', Categoria, COUNT(*) FROM Tira WHERE Codigo = 9 GROUP BY Categoria" }));
    };
    const std::string antes = estado();
    auto *w = abre();
    eligeFamilia(*w, 4);
    posiciona(*w, 9);
    w->SSTab1->setCurrentWidget(w->fTraspaso->parentWidget());
    const QString pregunta = QStringLiteral("Elige opción: ¿Deseas cambiar de Familia este "
                                            "Artículo y actualizar todo su historico?(Si/No)");
    const QString rehusado
        = QStringLiteral("Traspasar Artículo: No se puede traspasar el artículo a esa familia...");

    const struct
    {
        const char *destino;
        bool respuesta;
        QStringList avisos;
    } negativas[] = {
        { "6", false, { pregunta } },
        { "", true, { pregunta, rehusado } },
        { "  ", true, { pregunta, rehusado } },
        { "77", true, { pregunta, rehusado } },
        { "6", true, { pregunta, rehusado } }, // family 6 already has a product 9
        { "4", true, { pregunta, rehusado } },
        { "6x", true, { pregunta, rehusado } },
    };
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES (6, "
                       "9, 'Ocupado')"));
    const std::string ocupado = estado();
    for (const auto &n : negativas) {
        SCOPED_TRACE(n.destino);
        avisos.clear();
        respuestas = { n.respuesta };
        w->txtCateDestino->setText(QString::fromUtf8(n.destino));
        w->bTraspasaFamilia->press();
        EXPECT_EQ(avisos, n.avisos);
        EXPECT_EQ(estado(), ocupado);
        EXPECT_EQ(w->Label31->caption(), QStringLiteral("Familia Destino:"));
    }

    sql(QStringLiteral("DELETE FROM Productos WHERE IdCategoria = 6 AND IdProducto = 9"));
    ASSERT_EQ(estado(), antes);
    avisos.clear();
    respuestas = { true };
    w->txtCateDestino->setText(QStringLiteral("6"));
    w->bTraspasaFamilia->press();
    EXPECT_EQ(
        avisos, (QStringList { pregunta, QStringLiteral("KUZ: Cambio Realizado con Éxito.") }));
    EXPECT_EQ(estado(), lista({ "P|4|11", "P|6|9", "P|6|11", "B|6|2", "Z|6|2", "T|4|1" }));
    EXPECT_FALSE(codigos(*w).contains(QStringLiteral("9")));
    EXPECT_TRUE(codigos(*w).contains(QStringLiteral("11")));
    EXPECT_EQ(w->Label31->caption(), QStringLiteral("Familia Destino:"));
}

// The destination box opens the keypad, unless touch entry is off.
TEST_P(FrmProdFamilia, TheDestinationBoxOpensTheKeypadUnlessTouchEntryIsOff)
{
    auto *w = abre();
    w->show();
    w->SSTab1->setCurrentWidget(w->fTraspaso->parentWidget());
    for (int apagado : { 0, 1 }) {
        Param.lDesactivaTactil = apagado;
        avisos.clear();
        pulsa(w->txtCateDestino);
        EXPECT_EQ(avisos, apagado ? QStringList() : QStringList { QStringLiteral("frmNum") })
            << "lDesactivaTactil " << apagado;
    }
}

KUZ_INSTANTIATE_DB_TEST(FrmProdFamilia);
