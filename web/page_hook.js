// What every page of the game shares: the read-only hook for tests and tools (window.throng),
// zoom gestures kept off, and the program's Module with its output and status handling.
// A page calls throngPage.start(args, extra) once; extra's members are added to the Module
// (the playable advert's instantiateWasm, for example). The program's script loads after it.
window.throngPage = {
  start: function (args, extra) {
    // state() is the game's published values with the usual names always present; stats() the
    // last frame's figures. In a tester build (?tester=1) command() runs a method the in-game
    // inspector offers testers, on every live object of the type:
    // command('PlayerController', 'AddPlayerCharacter', [999]) gives {called: 1} or {error: ...}.
    window.throng = {
      loadStartedAt: performance.now(),
      firstFrameAt: null,
      frames: 0,
      error: null,
      state: function () {
        var values = {};
        if (window.Module && Module.calledRun) {
          values = JSON.parse(Module.UTF8ToString(Module._throng_state_json()));
        }
        var out = { state: null, level: null, headCount: null, crowdX: null, crowdZ: null };
        for (var key in values) out[key] = values[key];
        return out;
      },
      stats: function () {
        if (!(window.Module && Module.calledRun)) return {};
        return JSON.parse(Module.UTF8ToString(Module._throng_stats_json()));
      },
      command: function (type, method, args) {
        if (!(window.Module && Module.calledRun)) return { error: 'the program has not started' };
        if (!Module._throng_tester_command) return { error: 'this build takes no commands' };
        var text = JSON.stringify({ type: type, method: method, args: args || [] });
        var size = Module.lengthBytesUTF8(text) + 1;
        var buffer = Module._malloc(size);
        Module.stringToUTF8(text, buffer, size);
        try {
          return JSON.parse(Module.UTF8ToString(Module._throng_tester_command(buffer)));
        } finally {
          Module._free(buffer);
        }
      }
    };

    // Pinch and double-tap zoom stay off even where the viewport setting is ignored.
    ['gesturestart', 'gesturechange', 'dblclick'].forEach(function (name) {
      document.addEventListener(name, function (e) { e.preventDefault(); }, { passive: false });
    });
    document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

    window.Module = {
      arguments: args,
      canvas: document.getElementById('canvas'),
      print: function (text) { console.log(text); },
      printErr: function (text) {
        // The engine's warnings are ordinary output; only failures are errors.
        if (/^(throng:|Error:|Exception:|Assert:|Aborted|RuntimeError|exception)/.test(text)) {
          console.error(text);
        }
        else console.log(text);
      },
      setStatus: function (text) {
        if (!text) return;
        var status = document.getElementById('status');
        if (status && window.throng.frames === 0) status.textContent = text;
      },
      onAbort: function (what) {
        window.throng.error = String(what);
        var status = document.getElementById('status');
        if (status) { status.textContent = 'Throng stopped: ' + what; status.style.display = 'block'; }
      }
    };
    for (var key in extra || {}) window.Module[key] = extra[key];
  }
};
