#pragma once

#include <boost/asio/io_service.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/thread.hpp>

#include <memory>
#include <vector>

// The I/O services every network link runs on. The main service is driven only by the
// main thread (polled once per frame); each pool service is driven by one thread of its
// own, and a link's socket completes its reads and writes on the service it was handed.
class IOServicePool
{
public:
    // Throws std::runtime_error "poolSize size is 0" when asked for no pool service.
    explicit IOServicePool(unsigned poolSize);
    virtual ~IOServicePool();
    IOServicePool(const IOServicePool&) = delete;
    IOServicePool& operator=(const IOServicePool&) = delete;

    // Starts one thread per pool service.
    void run();
    // Stops every pool service (not the main one); their threads return from the run loop.
    void stop();
    void join();
    // Stops the main service, clears the stopped state and runs every handler that is
    // ready now, none waited for. A poll error is thrown as boost::system::system_error.
    void stopMain();

    // Pool services are handed out in turn, wrapping after the last one.
    boost::asio::io_service& getIOService();
    boost::asio::io_service& getMainIOService() { return *mainService; }

    size_t size() const { return services.size(); }

private:
    // An io_service whose pending handlers can be destroyed before any service object
    // goes away (see the destructor).
    class Service : public boost::asio::io_service
    {
    public:
        using boost::asio::execution_context::shutdown;
    };

    std::unique_ptr<Service> mainService;
    std::unique_ptr<boost::asio::io_service::work> mainWork;
    std::vector<boost::shared_ptr<Service>> services;
    std::vector<boost::shared_ptr<boost::asio::io_service::work>> workGuards;
    std::vector<boost::shared_ptr<boost::thread>> threads;
    unsigned next;
};
