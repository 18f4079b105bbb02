#include "app/main/MenuPrin.h"
#include "platform/forms/Forms.h"
#include "sales/fKUZ.h"

#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;

namespace {

QListWidgetItem *grupo(app::MenuPrin &menu, const QString &id)
{
    for (int i = 0; i < menu.SideBar->count(); ++i) {
        if (menu.SideBar->item(i)->data(Qt::UserRole).toString() == id)
            return menu.SideBar->item(i);
    }
    return nullptr;
}

TEST(MainMenu, OneTapOpensAGroupAndADoubleTapOpensItOnce)
{
    auto *menu = Forms::get<app::MenuPrin>();
    menu->showForm();
    auto *ventas = Forms::get<sales::fKUZ>();
    int aperturas = 0;
    QObject::connect(ventas, &Form::activated, [&] { ++aperturas; });
    QWidget *lista = menu->SideBar->viewport();
    auto punto = [&](const char *id) {
        QListWidgetItem *item = grupo(*menu, QString::fromLatin1(id));
        EXPECT_NE(item, nullptr) << id;
        return item ? menu->SideBar->visualItemRect(item).center() : QPoint();
    };
    const struct
    {
        const char *nombre;
        std::function<void()> toque;
        int aperturas;
    } casos[] = {
        { "un toque", [&] { QTest::mouseClick(lista, Qt::LeftButton, {}, punto("ventas")); }, 1 },
        // A double tap reaches the list as a click followed by a double click.
        { "doble toque",
          [&] {
              QTest::mouseClick(lista, Qt::LeftButton, {}, punto("ventas"));
              QTest::mouseDClick(lista, Qt::LeftButton, {}, punto("ventas"));
          },
          1 },
        { "otro grupo", [&] { QTest::mouseClick(lista, Qt::LeftButton, {}, punto("tickets")); },
          0 },
        { "Intro",
          [&] {
              menu->SideBar->setCurrentItem(grupo(*menu, QStringLiteral("ventas")));
              QTest::keyClick(menu->SideBar, Qt::Key_Return);
          },
          1 },
    };
    for (const auto &c : casos) {
        ventas->hide();
        aperturas = 0;
        c.toque();
        EXPECT_EQ(aperturas, c.aperturas) << c.nombre;
        EXPECT_EQ(ventas->isVisible(), c.aperturas > 0) << c.nombre;
    }
}

} // namespace
