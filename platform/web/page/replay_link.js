// A game's record in a link: in the URL's fragment, which no server sees, so that no
// request header limit applies. A short record goes as it is (replay=); a longer one
// deflated and in base64url (replay-z=). Chromium takes URLs up to 2 MB; the page's
// records are at most 512 KiB of text, a few tens of KiB once deflated.
var ZirkReplayLink = (function () {
  var PlainLimit = 2000;      // bytes of script sent as it is
  var UrlLimit = 2 * 1024 * 1024;
  var ScriptByteLimit = 8 * 1024 * 1024;  // as zirk-sim: one byte more is refused by the parser
  // What a link whose game cannot be read says, whatever is wrong inside it.
  var DamagedText = 'This link is damaged: the game in it cannot be read, perhaps because the link was cut short ' +
    'or changed when it was copied. Ask for the link again, or open the game\'s .keys file.';

  function toBase64Url(bytes) {
    var binary = '';
    for (var i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  function fromBase64Url(text) {
    var binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
  async function through(stream, bytes) {
    var piped = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(piped).arrayBuffer());
  }

  // Inflated a chunk at a time, so that a link made to inflate without end stops at the
  // limit: the bytes, or null past limit.
  async function inflateUpTo(bytes, limit) {
    var reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    var chunks = [], total = 0;
    for (;;) {
      var next = await reader.read();
      if (next.done) break;
      total += next.value.length;
      if (total > limit) {
        reader.cancel().catch(function () {});
        return null;
      }
      chunks.push(next.value);
    }
    var whole = new Uint8Array(total), at = 0;
    chunks.forEach(function (chunk) { whole.set(chunk, at); at += chunk.length; });
    return whole;
  }

  return {
    UrlLimit: UrlLimit,
    DamagedText: DamagedText,
    // The link that replays script from this page; throws when it would pass the limit.
    make: async function (pageAddress, script) {
      var bytes = new TextEncoder().encode(script);
      var fragment = bytes.length <= PlainLimit
        ? 'replay=' + encodeURIComponent(script)
        : 'replay-z=' + toBase64Url(await through(new CompressionStream('deflate-raw'), bytes));
      var link = pageAddress.split('#')[0].split('?')[0] + '#' + fragment;
      if (link.length > UrlLimit) throw new Error('this game is too long for a link (over 2 MB): save the replay instead');
      return link;
    },
    ScriptByteLimit: ScriptByteLimit,
    // The script's bytes from the address's parameters (query or fragment), or null.
    read: async function (parameters) {
      if (parameters.has('replay')) return new TextEncoder().encode(parameters.get('replay'));
      if (!parameters.has('replay-z')) return null;
      var bytes;
      try {
        bytes = await inflateUpTo(fromBase64Url(parameters.get('replay-z')), ScriptByteLimit);
      } catch (failure) {
        throw new Error(DamagedText);
      }
      if (bytes === null) throw new Error('this link\'s game is longer than any record (over 8 MiB): it is not a game\'s link');
      return bytes;
    },
  };
})();
