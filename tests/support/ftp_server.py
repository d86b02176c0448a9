#!/usr/bin/env python3
# A throw-away FTP server for the tests: pyftpdlib on 127.0.0.1, a free
# port, one user with full rights on a scratch home directory.
#
#   ftp_server.py <home> <user> <password> [--tls <dir>] [--coupe] [--bloque <n>] [--debit <octets/s>]
#
# --tls: explicit TLS required on the control and data connections, with a
#        self-signed certificate for 127.0.0.1 written to <dir>/certificat.pem
#        (the tests trust that file).
# --coupe: every upload is cut after its first block: the block is kept in
#        the file and the session is closed, as a server that dies would.
# --bloque <n>: the first n uploads go as usual; every later one stalls after
#        its first block: the server reads no more of it and never answers,
#        the connections staying open, as a server that hangs would.
# --debit <octets/s>: uploads are read at that pace at most (plain FTP).
#
# Renaming onto an existing file is refused, as some servers do.
#
# Prints "PORT <n>" once it listens, then serves until it gets SIGTERM or
# its standard input closes (the test that started it has ended).
import datetime
import ipaddress
import logging
import os
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def surveille_entree():
    # EOF on stdin: the parent is gone, so nobody will stop us otherwise.
    try:
        while sys.stdin.buffer.read(4096):
            pass
    finally:
        os._exit(0)


def ecrit_certificat(dossier):
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import rsa
    from cryptography.x509.oid import NameOID

    cle = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    nom = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "127.0.0.1")])
    maintenant = datetime.datetime.utcnow()
    certificat = (
        x509.CertificateBuilder()
        .subject_name(nom)
        .issuer_name(nom)
        .public_key(cle.public_key())
        .serial_number(x509.random_serial_number())
        .not_valid_before(maintenant - datetime.timedelta(days=1))
        .not_valid_after(maintenant + datetime.timedelta(days=30))
        .add_extension(x509.SubjectAlternativeName([x509.IPAddress(ipaddress.ip_address("127.0.0.1"))]),
                       critical=False)
        .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
        .sign(cle, hashes.SHA256())
    )
    chemin_certificat = os.path.join(dossier, "certificat.pem")
    chemin_cle = os.path.join(dossier, "cle.pem")
    with open(chemin_cle, "wb") as f:
        f.write(cle.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.TraditionalOpenSSL,
                                  serialization.NoEncryption()))
    with open(chemin_certificat, "wb") as f:
        f.write(certificat.public_bytes(serialization.Encoding.PEM))
    return chemin_certificat, chemin_cle


def dtp_tls():
    from pyftpdlib.handlers import TLS_DTPHandler

    class DTPTls(TLS_DTPHandler):
        # pyftpdlib 1.5.7 does not read a data connection whose TLS
        # handshake starts before the transfer command, as recent libcurl
        # does, and drops it (fixed upstream in 1.5.8).
        def readable(self):
            return self._ssl_accepting or TLS_DTPHandler.readable(self)

    return DTPTls


def dtp_coupe(base):
    class DTPCoupe(base):
        # pyftpdlib reads through handle_read_event (an alias, not a call
        # of handle_read), so the cut hooks there.
        def handle_read_event(self):
            base.handle_read_event(self)
            if self.tot_bytes_received > 0:
                self.cmd_channel.close()

    return DTPCoupe


def dtp_bloque(base, apres):
    envois = [0]

    class DTPBloque(base):
        def __init__(self, sock, cmd_channel):
            base.__init__(self, sock, cmd_channel)
            envois[0] += 1
            self.bloque = envois[0] > apres

        # Out of the loop: the data stay in the socket's buffers, unread.
        def handle_read_event(self):
            base.handle_read_event(self)
            if self.bloque and self.tot_bytes_received > 0 and not self._closed:
                self.del_channel()

    return DTPBloque


def dtp_lent(base, octets_par_seconde):
    class DTPLent(base):
        def __init__(self, sock, cmd_channel):
            base.__init__(self, sock, cmd_channel)
            self.debut = time.monotonic()

        # Ahead of the pace: out of the loop until the pace catches up.
        def handle_read_event(self):
            base.handle_read_event(self)
            avance = self.tot_bytes_received / octets_par_seconde - (time.monotonic() - self.debut)
            if avance > 0 and not self._closed:
                self.del_channel()
                self.ioloop.call_later(avance, self.reprend)

        def reprend(self):
            if not self._closed:
                self.add_channel(events=self.ioloop.READ)

    return DTPLent


def option_entiere(arguments, nom):
    if nom not in arguments:
        return None
    i = arguments.index(nom)
    valeur = int(arguments[i + 1])
    del arguments[i:i + 2]
    return valeur


def sans_ecrasement(base):
    # Some servers refuse to rename onto an existing file; this one does too,
    # so that clients are tested against the stricter kind.
    class Gestionnaire(base):
        def ftp_RNTO(self, path):
            if self._rnfr and os.path.exists(path):
                self._rnfr = None
                self.respond("550 Le fichier de destination existe deja.")
                return None
            return base.ftp_RNTO(self, path)

    return Gestionnaire


def main():
    arguments = sys.argv[1:]
    coupe = "--coupe" in arguments
    if coupe:
        arguments.remove("--coupe")
    bloque = option_entiere(arguments, "--bloque")
    debit = option_entiere(arguments, "--debit")
    dossier_tls = None
    if "--tls" in arguments:
        i = arguments.index("--tls")
        dossier_tls = arguments[i + 1]
        del arguments[i:i + 2]
    if len(arguments) != 3:
        print("usage: ftp_server.py <home> <user> <password> [--tls <dir>] [--coupe] [--bloque <n>] "
              "[--debit <octets/s>]", file=sys.stderr)
        return 2
    home, user, password = arguments
    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, home, perm="elradfmwMT")
    if dossier_tls is not None:
        from pyftpdlib.handlers import TLS_FTPHandler
        handler = TLS_FTPHandler
        handler.certfile, handler.keyfile = ecrit_certificat(dossier_tls)
        handler.tls_control_required = True
        handler.tls_data_required = True
        handler.dtp_handler = dtp_tls()
    else:
        handler = FTPHandler
    handler = sans_ecrasement(handler)
    handler.authorizer = authorizer
    handler.banner = "brumex test server"
    handler.auth_failed_timeout = 0  # a refused login answers at once
    if debit is not None:
        handler.dtp_handler = dtp_lent(handler.dtp_handler, debit)
    if coupe:
        handler.dtp_handler = dtp_coupe(handler.dtp_handler)
    if bloque is not None:
        handler.dtp_handler = dtp_bloque(handler.dtp_handler, bloque)
    server = FTPServer(("127.0.0.1", 0), handler)
    port = server.socket.getsockname()[1]
    sys.stdout.write("PORT %d\n" % port)
    sys.stdout.flush()
    threading.Thread(target=surveille_entree, daemon=True).start()
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
