#include "network/Networking.h"

#include "core/BuildConfig.h"
#include "network/Connection.h"

Networking* Networking::instance = nullptr;

void Networking::reset()
{
    delete instance;
    instance = new Networking(kPoolSize);
}

void Networking::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

Networking* Networking::getInstance()
{
    if (!instance)
        instance = new Networking(kFallbackPoolSize);
    return instance;
}

Networking::Networking(unsigned poolSize) : pool(poolSize) {}

Networking::~Networking()
{
    // Deleting the instance through its pointer leaves no dangling singleton.
    if (instance == this)
        instance = nullptr;
}

boost::asio::ip::tcp::endpoint Networking::resolve(const std::string& host, const std::string& service)
{
    using boost::asio::ip::tcp;
    boost::system::error_code error;
    tcp::resolver resolver(pool.getMainIOService());
    tcp::resolver::results_type results = resolver.resolve(host, service, tcp::resolver::address_configured, error);
    if (!error)
    {
        for (const auto& entry : results)
        {
            if (entry.endpoint().address().is_v4())
                return entry.endpoint();
        }
    }
    return tcp::endpoint(boost::asio::ip::address_v4::any(), 0);
}

std::string Networking::resolveAddressText(const std::string& host)
{
    return resolve(host, "0").address().to_v4().to_string();
}

int Networking::authenticationServerId(int port, const std::string& address)
{
    if (resolveAddressText(buildconfig::kAuthPrimaryHost) == address && port == kPrimaryAuthPort)
        return 1;
    if (resolveAddressText(buildconfig::kAuthSecondaryHost) == address && port == kSecondaryAuthPort)
        return 2;
    return 0;
}

bool Networking::isAuthenticationServerAddress(int port, const std::string& address)
{
    return authenticationServerId(port, address) > 0;
}

bool Networking::isAuthenticationServer(const boost::shared_ptr<Connection>& connection)
{
    if (!connection)
        return false;
    return isAuthenticationServerAddress(connection->getRemotePort(), connection->getRemoteAddress());
}

int Networking::getAuthenticationServerId(const boost::shared_ptr<Connection>& connection)
{
    if (!connection)
        return 0;
    return authenticationServerId(connection->getRemotePort(), connection->getRemoteAddress());
}
