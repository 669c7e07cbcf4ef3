#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_url_fetcher.h"
#include "support/qt_wait.h"

namespace wardel::qt {
namespace {

using test::waitUntil;

// A loopback HTTP peer whose answers the test scripts: for each request it keeps the head and hands the
// socket and the request target to `answer`, which writes whatever it likes (or nothing). It counts the
// bytes the reader took off its connections and the connections still open, and at each new connection the
// reader's connections to it (the kernel's count: the peer hears of a closed one only later).
class ScriptedPeer {
public:
    using Answer = std::function<void(QTcpSocket*, const QByteArray& target)>;

    explicit ScriptedPeer(Answer answer) : answer_(std::move(answer)) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++open;
                most = std::max(most, readerConnections());
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Read(socket); });
                QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this](qint64 n) { sent += n; });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    --open;
                    socket->deleteLater();
                });
            }
        });
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
    QByteArray requestLine(std::size_t i) const { return heads.at(i).left(heads.at(i).indexOf("\r\n")); }

    std::vector<QByteArray> heads;
    qint64 sent = 0;
    int open = 0;
    int most = 0;

private:
    // Established IPv4 connections to the peer's port, from /proc/net/tcp: "sl local rem st ...", the remote
    // address as hex "0100007F:PORT" and the state 01.
    int readerConnections() const {
        std::ifstream tcp("/proc/self/net/tcp");
        std::string line, slot, local, remote, state;
        std::getline(tcp, line);
        int count = 0;
        while (tcp >> slot >> local >> remote >> state && std::getline(tcp, line))
            count +=
                state == "01" && std::stoi(remote.substr(remote.find(':') + 1), nullptr, 16) == server_.serverPort();
        return count;
    }

    void Read(QTcpSocket* socket) {
        QByteArray head = socket->property("head").toByteArray();
        if (head.endsWith("\r\n\r\n"))
            return; // answered already
        head += socket->readAll();
        const qsizetype end = head.indexOf("\r\n\r\n");
        socket->setProperty("head", end < 0 ? head : head.left(end + 4));
        if (end < 0)
            return;
        heads.push_back(head.left(end));
        answer_(socket, head.left(head.indexOf("\r\n")).split(' ').value(1));
    }

    QTcpServer server_;
    Answer answer_;
};

void replyWith(QTcpSocket* socket, const QByteArray& status, const QByteArray& body) {
    socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                  "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}

class UrlFetcherTest : public testing::Test {
protected:
    UrlFetcherTest() {
        collecting = fetcher.subscribeCompletion([this](const FetchResult& r) { results.push_back(r); });
    }
    bool waitForResults(std::size_t count, int timeoutMs = 10000) {
        return waitUntil([&] { return results.size() >= count; }, timeoutMs);
    }
    const FetchResult* resultNamed(const std::string& name) const {
        for (const auto& r : results)
            if (r.name == name)
                return &r;
        return nullptr;
    }

    QtUrlFetcher fetcher;
    std::vector<FetchResult> results;
    Subscription collecting;
};

TEST_F(UrlFetcherTest, TheBuiltUrlIsTheRequestTargetAndTheBodyArrivesByteForByte) {
    const QByteArray body("credit 25\r\n\x01\x7F\x80\x81\xFF end", 19);
    ScriptedPeer peer([&](QTcpSocket* s, const QByteArray&) { replyWith(s, "200 OK", body); });
    const std::string target = "/txgate/php/smstoolsen.php?api_id=42&email=ops@example.com&pwd=p%26w%3D%23"
                               "&to=+441111,+442222&unicode=0&text=R%26D%20web%0D%0A(down)*%C3%BC:@/?;$!'~";
    fetcher.start("7sendsms", peer.base() + target);
    EXPECT_TRUE(results.empty()); // never inside start()

    ASSERT_TRUE(waitForResults(1));
    EXPECT_EQ(peer.requestLine(0), "GET " + QByteArray::fromStdString(target) + " HTTP/1.1");
    EXPECT_TRUE(peer.heads[0].contains("\r\nCache-Control: no-cache")) << peer.heads[0].toStdString();
    EXPECT_EQ(results[0].name, "7sendsms");
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(results[0].body, body.toStdString());
    EXPECT_EQ(fetcher.readsInFlight(), 0u);
}

TEST_F(UrlFetcherTest, UrlsThatCannotGoOutAsTheyAreAreRefusedAndFailFromTheEventLoop) {
    ScriptedPeer peer([](QTcpSocket* s, const QByteArray&) { replyWith(s, "200 OK", "ok"); });
    const std::string path = "/txgate/php/mail_alert.php?text=";
    const std::string longest =
        peer.base() + path + std::string(QtUrlFetcher::kLongestUrl - peer.base().size() - path.size(), 'a');
    const std::vector<std::string> urls = {
        "http://127.0.0.1:9/txgate/php/sms_logon.php?email=a b", // an unencoded blank
        "http://127.0.0.1:9/x?text=%zz",                         // a broken escape
        "file:///etc/hostname",
        "127.0.0.1:9/no-scheme",
        longest + "a",
    };
    for (std::size_t i = 0; i < urls.size(); ++i)
        EXPECT_FALSE(fetcher.start("bad" + std::to_string(i), urls[i]));
    EXPECT_TRUE(results.empty());
    ASSERT_TRUE(waitForResults(urls.size()));
    for (std::size_t i = 0; i < urls.size(); ++i) {
        EXPECT_EQ(results[i].name, "bad" + std::to_string(i));
        EXPECT_FALSE(results[i].ok) << urls[i].substr(0, 60);
    }
    // The longest URL the reader takes goes out, and the peer answers once it has read the whole head.
    EXPECT_TRUE(fetcher.start("longest", longest));
    ASSERT_TRUE(waitForResults(urls.size() + 1, 20000));
    EXPECT_TRUE(results.back().ok);
}

TEST_F(UrlFetcherTest, RefusedConnectionsAndErrorRepliesAreFailedReads) {
    std::string closedBase;
    {
        QTcpServer gone;
        gone.listen(QHostAddress::LocalHost, 0);
        closedBase = "http://127.0.0.1:" + std::to_string(gone.serverPort());
    }
    ScriptedPeer peer([](QTcpSocket* s, const QByteArray&) { replyWith(s, "500 Internal Server Error", "*25*ab42%"); });
    fetcher.start("logon1", closedBase + "/txgate/php/sms_logon.php?email=e");
    fetcher.start("2getcredit", peer.base() + "/txgate/php/creditupdate.php?email=e");

    ASSERT_TRUE(waitForResults(2));
    ASSERT_EQ(results.size(), 2u);
    for (const auto& r : results) {
        EXPECT_FALSE(r.ok) << r.name;
        EXPECT_TRUE(r.body.empty()) << r.name;
    }
}

TEST_F(UrlFetcherTest, ABodyOver64KibibytesFails) {
    ScriptedPeer peer([](QTcpSocket* s, const QByteArray& target) {
        replyWith(s, "200 OK", QByteArray(target == "/big" ? 64 * 1024 + 1 : 64 * 1024, 'x'));
    });
    fetcher.start("big", peer.base() + "/big");
    fetcher.start("limit", peer.base() + "/limit");
    ASSERT_TRUE(waitForResults(2));
    ASSERT_NE(resultNamed("big"), nullptr);
    EXPECT_FALSE(resultNamed("big")->ok);
    ASSERT_NE(resultNamed("limit"), nullptr);
    EXPECT_TRUE(resultNamed("limit")->ok);
    EXPECT_EQ(resultNamed("limit")->body.size(), 64u * 1024u);
}

TEST_F(UrlFetcherTest, SilenceOrTheOverallLimitEndsARead) {
    QtUrlFetcher limited({.silenceMs = 1000, .overallMs = 3000});
    const Subscription collectingLimited =
        limited.subscribeCompletion([this](const FetchResult& r) { results.push_back(r); });
    // "/silent" is read and never answered; "/trickle" sends a byte every 100 ms for a second, "/endless"
    // one every 100 ms for thirty: never silent for long, but longer than the overall limit.
    ScriptedPeer peer([](QTcpSocket* s, const QByteArray& target) {
        const int bytes = target == "/trickle" ? 10 : target == "/endless" ? 300 : 0;
        if (bytes == 0)
            return;
        s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(bytes) + "\r\nConnection: close\r\n\r\n");
        auto* drip = new QTimer(s);
        QObject::connect(drip, &QTimer::timeout, s, [s, drip, bytes, sent = 0]() mutable {
            s->write(QByteArray::number(sent % 10));
            if (++sent == bytes) {
                drip->stop();
                s->disconnectFromHost();
            }
        });
        drip->start(100);
    });
    for (const char* name : {"silent", "trickle", "endless"})
        limited.start(name, peer.base() + "/" + name);

    ASSERT_TRUE(waitForResults(3));
    for (const char* name : {"silent", "trickle", "endless"})
        ASSERT_NE(resultNamed(name), nullptr) << name;
    EXPECT_FALSE(resultNamed("silent")->ok);
    EXPECT_TRUE(resultNamed("trickle")->ok);
    EXPECT_EQ(resultNamed("trickle")->body, "0123456789");
    EXPECT_FALSE(resultNamed("endless")->ok);
    EXPECT_EQ(results.back().name, "endless");
    EXPECT_EQ(limited.readsInFlight(), 0u);
}

// Ends the connection with a reset (RST) instead of an orderly close.
void resetConnection(QTcpSocket* socket) {
    socket->flush();
    const linger abortive{1, 0};
    ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    socket->abort();
}

TEST_F(UrlFetcherTest, AGatewayThatBreaksOffEndsTheReadOnceWithAFailure) {
    ScriptedPeer peer([](QTcpSocket* s, const QByteArray& target) {
        if (target == "/huge")
            return replyWith(s, "200 OK", QByteArray(10 * 1024 * 1024, '*'));
        if (target == "/half")
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n*25*ab42%");
        resetConnection(s);
    });
    const std::vector<std::string> names = {"reset", "half", "huge"};
    for (const auto& name : names)
        fetcher.start(name, peer.base() + "/" + name);
    ASSERT_TRUE(waitForResults(names.size()));
    waitUntil([] { return false; }, 500);
    ASSERT_EQ(results.size(), names.size());
    for (const auto& name : names) {
        ASSERT_NE(resultNamed(name), nullptr) << name;
        EXPECT_FALSE(resultNamed(name)->ok) << name;
    }
    EXPECT_EQ(fetcher.readsInFlight(), 0u);
}

// The process's resident memory, sampled every few milliseconds while a case runs; keeps the peak.
class ResidentPeak {
public:
    ResidentPeak() : start_(resident()), peak_(start_) {
        QObject::connect(&sampling_, &QTimer::timeout, [this] { peak_ = std::max(peak_, resident()); });
        sampling_.start(5);
    }
    qint64 growth() const { return std::max(peak_, resident()) - start_; }

private:
    static qint64 resident() {
        std::ifstream statm("/proc/self/statm");
        qint64 pages = 0, residentPages = 0;
        statm >> pages >> residentPages;
        return residentPages * ::sysconf(_SC_PAGESIZE);
    }
    qint64 start_;
    qint64 peak_;
    QTimer sampling_;
};

// Feeds `piece` to the reader for as long as it reads, never holding more than a few pieces in hand.
void pour(QTcpSocket* s, const QByteArray& head, const QByteArray& piece) {
    s->write(head);
    const auto topUp = [s, piece] {
        while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 4 * piece.size())
            s->write(piece);
    };
    QObject::connect(s, &QTcpSocket::bytesWritten, s, topUp);
    topUp();
}

TEST_F(UrlFetcherTest, AHostileGatewayCostsOneRequestAndBoundedMemoryAndLaterReadsStillWork) {
    constexpr qint64 kMiB = 1024 * 1024;
    ScriptedPeer elsewhere([](QTcpSocket* s, const QByteArray&) { replyWith(s, "200 OK", "*9999*1%"); });
    const QByteArray kb64(64 * 1024, 'a');
    const auto writeAndClose = [](const QByteArray& bytes) {
        return [bytes](QTcpSocket* s) {
            s->write(bytes);
            s->disconnectFromHost();
        };
    };
    const struct {
        const char* what;
        std::function<void(QTcpSocket*)> misbehave;
        int reads;        // hostile reads started at once, each one request
        bool normalAfter; // then a plain read on the same reader, which must succeed
    } cases[] = {
        {"endless chunked body",
         [&](QTcpSocket* s) {
             pour(s, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "10000\r\n" + kb64 + "\r\n");
         },
         2, false},
        {"endless header line", [&](QTcpSocket* s) { pour(s, "HTTP/1.1 200 OK\r\nX-Credit: ", kb64); }, 1, true},
        {"endless 8 KB header lines",
         [](QTcpSocket* s) { pour(s, "HTTP/1.1 200 OK\r\n", "X-Credit: " + QByteArray(8 * 1024, '9') + "\r\n"); }, 1,
         true},
        {"no status line", writeAndClose("*25*ab42%\r\n"), 1, false},
        {"garbage status line", writeAndClose("HTTP/1.1 two hundred OK\r\nContent-Length: 9\r\n\r\n*25*ab42%"), 1,
         false},
        {"binary garbage", writeAndClose(QByteArray("\0\x01\xFF\r\n\r\n", 7)), 1, false},
        {"closed without an answer", writeAndClose(""), 1, false},
        {"redirect to another port",
         writeAndClose("HTTP/1.1 302 Found\r\nLocation: " + QByteArray::fromStdString(elsewhere.base()) +
                       "/txgate/php/sms_logon.php\r\nContent-Length: 0\r\n\r\n"),
         1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        results.clear();
        ScriptedPeer peer([&](QTcpSocket* s, const QByteArray& target) {
            if (target == "/normal")
                return replyWith(s, "200 OK", "*25*ab42%");
            c.misbehave(s);
        });
        const ResidentPeak memory;
        for (int i = 0; i < c.reads; ++i)
            fetcher.start("hostile" + std::to_string(i), peer.base() + "/hostile");
        ASSERT_TRUE(waitForResults(c.reads));
        // The reader lets go of the connection at once: the peer can no longer write into it.
        EXPECT_TRUE(waitUntil([&] { return peer.open == 0; }));
        if (c.normalAfter) {
            fetcher.start("normal", peer.base() + "/normal");
            ASSERT_TRUE(waitForResults(c.reads + 1));
            EXPECT_TRUE(results.back().ok);
            EXPECT_EQ(results.back().body, "*25*ab42%");
        }
        waitUntil([] { return false; }, 100);

        ASSERT_EQ(results.size(), std::size_t(c.reads + (c.normalAfter ? 1 : 0)));
        for (int i = 0; i < c.reads; ++i) {
            EXPECT_EQ(results[i].name, "hostile" + std::to_string(i));
            EXPECT_FALSE(results[i].ok);
            EXPECT_TRUE(results[i].body.empty());
        }
        EXPECT_EQ(peer.heads.size(), std::size_t(c.reads + (c.normalAfter ? 1 : 0)));
        EXPECT_TRUE(elsewhere.heads.empty());
        EXPECT_LT(peer.sent, 16 * kMiB * c.reads);
        EXPECT_LT(memory.growth(), 16 * kMiB);
        EXPECT_EQ(fetcher.readsInFlight(), 0u);
    }
}

// A mass outage against a gateway that answers an SMS with a megabyte and trickles its credit replies: 200
// alerts in quick succession, each reply answered with a credit query as the gateway client does, on the
// program's two readers sharing their slots.
TEST(UrlFetcherSlots, ATricklingGatewayHoldsEightReadsAtOnceAndGetsEveryRequestOnce) {
    constexpr int kAlerts = 200;
    std::map<QByteArray, int> received;
    ScriptedPeer peer([&](QTcpSocket* s, const QByteArray& target) {
        ++received[target];
        if (target.startsWith("/sms")) // the first 96 KiB of a megabyte
            return (void)s->write("HTTP/1.1 200 OK\r\nContent-Length: 1048576\r\n\r\n" + QByteArray(96 * 1024, 'x'));
        s->write("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\n25");
        QTimer::singleShot(60, s, [s] { s->write("\r\n"); });
    });
    ReadSlots gateway;
    QtUrlFetcher main({}, &gateway);
    QtUrlFetcher credit({}, &gateway);
    std::vector<FetchResult> results;
    const Subscription mainEnds = main.subscribeCompletion([&](const FetchResult& r) {
        results.push_back(r);
        credit.start("credit", peer.base() + "/credit?after=" + r.name);
    });
    const Subscription creditEnds = credit.subscribeCompletion([&](const FetchResult& r) { results.push_back(r); });
    const ResidentPeak memory;
    for (int i = 0; i < kAlerts; ++i)
        EXPECT_TRUE(main.start(std::to_string(i), peer.base() + "/sms?text=alert" + std::to_string(i)));

    ASSERT_TRUE(waitUntil([&] { return results.size() == 2 * kAlerts; }, 60000)) << results.size();
    EXPECT_LE(peer.most, ReadSlots::kGatewayReads);
    EXPECT_EQ(received.size(), std::size_t(2 * kAlerts));
    EXPECT_TRUE(std::all_of(received.begin(), received.end(), [](const auto& r) { return r.second == 1; }));
    EXPECT_EQ(std::count_if(results.begin(), results.end(), [](const FetchResult& r) { return r.ok; }), kAlerts);
#ifndef __SANITIZE_ADDRESS__ // which keeps freed memory aside for a while
    EXPECT_LT(memory.growth(), 50 * 1024 * 1024);
#endif
}

// A certificate for 127.0.0.1, valid from 2000 to 2100, that no authority signed.
constexpr char kSelfSignedKey[] = "-----BEGIN PRIVATE KEY-----\n"
                                  "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgCZaVt5/oNbCPtpSg\n"
                                  "RRM6TU1z3eo081REeSwQ5Mavd2ehRANCAAQe2wMhHRok/HtNLwjHdruTlHx4QEDK\n"
                                  "GgyRyMgfawGk9bsKGn+gOPdoQjZBL1azU/3dIpY6AsOgpRqpBbFdWTCX\n"
                                  "-----END PRIVATE KEY-----\n";
constexpr char kSelfSignedCertificate[] = "-----BEGIN CERTIFICATE-----\n"
                                          "MIIBVzCB/6ADAgECAgEBMAoGCCqGSM49BAMCMBQxEjAQBgNVBAMMCTEyNy4wLjAu\n"
                                          "MTAgFw0wMDAxMDEwMDAwMDBaGA8yMTAwMDEwMTAwMDAwMFowFDESMBAGA1UEAwwJ\n"
                                          "MTI3LjAuMC4xMFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEHtsDIR0aJPx7TS8I\n"
                                          "x3a7k5R8eEBAyhoMkcjIH2sBpPW7Chp/oDj3aEI2QS9Ws1P93SKWOgLDoKUaqQWx\n"
                                          "XVkwl6NAMD4wDwYDVR0RBAgwBocEfwAAATAMBgNVHRMBAf8EAjAAMB0GA1UdDgQW\n"
                                          "BBTIsowZa7XHHcbbghcGPBSQC5OgNzAKBggqhkjOPQQDAgNHADBEAiA88BJsE2ML\n"
                                          "6qJcdeaOH/fFvPEAWtcfDpca+jWduAM+QQIgKohyz+8LAf2fni7+xlGkB1eYk0ER\n"
                                          "8EwBUHnnn3G7T5o=\n"
                                          "-----END CERTIFICATE-----\n";

TEST_F(UrlFetcherTest, AnHttpsPeerTheSystemsCertificatesDoNotVouchForGetsNoRequest) {
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "Qt has no TLS backend here";
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(QByteArray(kSelfSignedCertificate)));
    tls.setPrivateKey(QSslKey(QByteArray(kSelfSignedKey), QSsl::Ec));
    QSslServer server;
    server.setSslConfiguration(tls);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    std::vector<QSsl::AlertType> alerts;
    bool requested = false;
    QObject::connect(
        &server, &QSslServer::alertReceived,
        [&](QSslSocket*, QSsl::AlertLevel, QSsl::AlertType type, const QString&) { alerts.push_back(type); });
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [&] {
        while (QTcpSocket* s = server.nextPendingConnection())
            QObject::connect(s, &QTcpSocket::readyRead, [&] { requested = true; });
    });

    fetcher.start("logon", "https://127.0.0.1:" + std::to_string(server.serverPort()) + "/txgate/php/sms_logon.php");
    ASSERT_TRUE(waitForResults(1));
    EXPECT_FALSE(results[0].ok);
    EXPECT_TRUE(waitUntil([&] { return !alerts.empty(); }, 1000));
    EXPECT_EQ(alerts, std::vector<QSsl::AlertType>{QSsl::AlertType::UnknownCa});
    EXPECT_FALSE(requested);
}

TEST(UrlFetcherLifetime, AFetcherGoneWithReadsInFlightDeliversNothing) {
    ScriptedPeer peer(
        [](QTcpSocket* s, const QByteArray&) { QTimer::singleShot(800, s, [s] { replyWith(s, "200 OK", "late"); }); });
    int completions = 0;
    {
        QtUrlFetcher fetcher;
        const Subscription counting = fetcher.subscribeCompletion([&](const FetchResult&) { ++completions; });
        fetcher.start("1sendsms", peer.base() + "/a");
        ASSERT_TRUE(waitUntil([&] { return !peer.heads.empty(); }));
    }
    // The connection closes with the reader, before the peer has answered.
    EXPECT_TRUE(waitUntil([&] { return peer.open == 0; }, 500));
    waitUntil([] { return false; }, 800);
    EXPECT_EQ(completions, 0);
}

} // namespace
} // namespace wardel::qt
