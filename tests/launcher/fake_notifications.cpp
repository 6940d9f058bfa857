// A notification server for the launcher's tests: owns
// org.freedesktop.Notifications on the session bus, writes the summary and
// body of every Notify call as one line to the file named in its argument,
// and says "ready" on standard output once it owns the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

class Notifications : public QDBusVirtualObject {
public:
    explicit Notifications(std::string record) : record_(std::move(record)) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String("Notify") || message.arguments().size() < 5)
            return false;
        std::ofstream(record_, std::ios::app) << message.arguments().at(3).toString().toStdString() << " | "
                                              << message.arguments().at(4).toString().toStdString() << "\n";
        connection.send(message.createReply(QVariant::fromValue(1u)));
        return true;
    }

private:
    std::string record_;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QDBusConnection bus = QDBusConnection::sessionBus();
    Notifications server(argv[1]);
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &server)
        || !bus.registerService(QStringLiteral("org.freedesktop.Notifications")))
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
