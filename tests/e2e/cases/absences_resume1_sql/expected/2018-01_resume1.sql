-- Brumex - export SQL du JJ/MM/AAAA hh:mm:ss UTC
-- Version 1.2 du 25/10/2017
-- voir le README.md du depot du projet Brumex

--
-- Structure de la table 'RESUME1'
--

CREATE TABLE IF NOT EXISTS `RESUME1` (
  `jour` date NOT NULL,
  `tstamp` int(11) DEFAULT NULL,
  `TabriMax` float DEFAULT NULL,
  `T_TabriMax` time DEFAULT NULL,
  `TabriMin` float DEFAULT NULL,
  `T_TabriMin` time DEFAULT NULL,
  `TabriMoy` float DEFAULT NULL,
  `TintMax` float DEFAULT NULL,
  `T_TintMax` time DEFAULT NULL,
  `TintMin` float DEFAULT NULL,
  `T_TintMin` time DEFAULT NULL,
  `TintMoy` float DEFAULT NULL,
  `TressMax` float DEFAULT NULL,
  `T_TressMax` time DEFAULT NULL,
  `TressMin` float DEFAULT NULL,
  `T_TressMin` time DEFAULT NULL,
  `TressMoy` float DEFAULT NULL,
  `TdMax` float DEFAULT NULL,
  `T_TdMax` time DEFAULT NULL,
  `TdMin` float DEFAULT NULL,
  `T_TdMin` time DEFAULT NULL,
  `TdMoy` float DEFAULT NULL,
  `UabriMax` float DEFAULT NULL,
  `T_UabriMax` time DEFAULT NULL,
  `UabriMin` float DEFAULT NULL,
  `T_UabriMin` time DEFAULT NULL,
  `UabriMoy` float DEFAULT NULL,
  `UintMax` float DEFAULT NULL,
  `T_UintMax` time DEFAULT NULL,
  `UintMin` float DEFAULT NULL,
  `T_UintMin` time DEFAULT NULL,
  `PmerMax` float DEFAULT NULL,
  `T_PmerMax` time DEFAULT NULL,
  `PmerMin` float DEFAULT NULL,
  `T_PmerMin` time DEFAULT NULL,
  `PmerMoy` float DEFAULT NULL,
  `RafMax` float DEFAULT NULL,
  `T_RafMax` time DEFAULT NULL,
  `Vent10Max` float DEFAULT NULL,
  `TotalVentJour` float DEFAULT NULL,
  `VitVentMax10min` float DEFAULT NULL,
  `T_VitVentMax10min` time DEFAULT NULL,
  `DirRafMax` char(5) DEFAULT NULL,
  `DirVent10Max` char(5) DEFAULT NULL,
  `PrecipQuot` float DEFAULT NULL,
  `PrecipHorMax` float DEFAULT NULL,
  `T_PrecipHorMax` time DEFAULT NULL,
  `UVquot` int DEFAULT NULL,
  `UVmax` int DEFAULT NULL,
  `T_UVmax` time DEFAULT NULL,
  UNIQUE KEY (`jour`)
) ENGINE=MyISAM DEFAULT CHARSET=utf8;

--
-- Contenu de la table 'RESUME1'
--

INSERT INTO `RESUME1` (`jour`, `tstamp`, `TabriMax`, `T_TabriMax`, `TabriMin`, `T_TabriMin`, `TabriMoy`, `TintMax`, `T_TintMax`, `TintMin`, `T_TintMin`, `TintMoy`, `TressMax`, `T_TressMax`, `TressMin`, `T_TressMin`, `TressMoy`, `TdMax`, `T_TdMax`, `TdMin`, `T_TdMin`, `TdMoy`, `UabriMax`, `T_UabriMax`, `UabriMin`, `T_UabriMin`, `UabriMoy`, `UintMax`, `T_UintMax`, `UintMin`, `T_UintMin`, `PmerMax`, `T_PmerMax`, `PmerMin`, `T_PmerMin`, `PmerMoy`, `RafMax`, `T_RafMax`, `Vent10Max`, `TotalVentJour`, `VitVentMax10min`, `T_VitVentMax10min`, `DirRafMax`, `DirVent10Max`, `PrecipQuot`, `PrecipHorMax`, `T_PrecipHorMax`, `UVquot`, `UVmax`, `T_UVmax`) VALUES
('2018-01-01', '1514761200', '17.8', '15:00:00', '8.9', '07:00:00', '13.3', '21.1', '16:00:00', '18.9', '06:00:00', '20.0', '17.8', '15:00:00', '8.3', '07:00:00', '13.1', '11.1', '14:00:00', '6.7', '05:00:00', '8.9', '95.0', '06:40:00', '62.0', '15:00:00', '80.0', '60.0', '08:00:00', '50.0', '16:00:00', '1019.3', '10:00:00', '1012.5', '20:00:00', '1015.9', '40.2', '14:30:00', '6.4', '154.5', '14.5', '14:40:00', 'SO', 'SSO', '3.0', '12.7', '10:00:00', '3', '2', '13:00:00'),
('2018-01-02', '1514847600', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
('2018-01-04', '1515020400', NULL, NULL, NULL, NULL, '13.3', '21.1', '16:00:00', '18.9', '06:00:00', '20.0', '17.8', '15:00:00', '8.3', '07:00:00', '13.1', '11.1', '14:00:00', '6.7', '05:00:00', '8.9', '95.0', '06:40:00', '62.0', '15:00:00', '80.0', '60.0', '08:00:00', '50.0', '16:00:00', '1019.3', '10:00:00', '1012.5', '20:00:00', '1015.9', '40.2', '14:30:00', '6.4', '154.5', '14.5', '14:40:00', 'SO', 'SSO', '0.0', '0.0', '00:00:00', NULL, NULL, NULL);
