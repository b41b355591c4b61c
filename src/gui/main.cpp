#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Velmora - Configurator CS48153 - BACnet Master / SNMP "));
  window.show();
  return app.exec();
}
